#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <optional>

class QTcpSocket;

// HttpRequest
// The parts of an HTTP/1.x request the control channel looks at. Header names are lowercase.
struct HttpRequest {
    QByteArray method;
    QByteArray path;        // without the query
    QByteArray queryToken;  // the "token" query parameter, percent-decoded
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    bool WantsWebSocket() const;
};

// ParseRequestHead()
// The request line and headers of `head` (everything before the blank line), or nothing when
// they are not a well-formed HTTP/1.x request.
//   "GET /api/events?token=ab HTTP/1.1\r\nUpgrade: websocket" -> GET, "/api/events", "ab"
std::optional<HttpRequest> ParseRequestHead(const QByteArray& head);

// HttpConnection
// One client's connection, read with bounds: the head must end within kLargestHeadBytes, a body
// may be at most kLargestBodyBytes (the length must be declared; larger ones are refused from
// the head alone), and the whole request must arrive within `requestSeconds`. Whatever arrives
// is only ever held up to those bounds. One request per connection: after the reply the
// connection closes once the client stops sending (briefly waiting so the client reads the
// reply rather than a reset).
class HttpConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kLargestHeadBytes = 16 * 1024;
    static constexpr qsizetype kLargestBodyBytes = 64 * 1024;

    HttpConnection(QTcpSocket* socket, int requestSeconds, QObject* parent);

    const HttpRequest& Request() const { return m_request; }

    // Sends the reply with a JSON body and closes the connection.
    void Reply(int status, const QByteArray& json, const QByteArray& extraHeaders = {});
    // The same with a body of another type, e.g. "text/html; charset=utf-8".
    void ReplyWith(int status, const QByteArray& contentType, const QByteArray& body,
                   const QByteArray& extraHeaders = {});

signals:
    // A whole request arrived (for a WebSocket upgrade: its head, still unread on the socket).
    void RequestArrived(HttpConnection* connection);
    void UpgradeArrived(HttpConnection* connection, QTcpSocket* socket);

private:
    enum class Phase { kHead, kBody, kReplied };

    void Read();
    void ReadHead();
    void ReadBody();
    void Refuse(int status, const char* message);
    void DiscardAndClose();

    QTcpSocket* m_socket;
    QTimer m_deadline;
    Phase m_phase = Phase::kHead;
    HttpRequest m_request;
    qsizetype m_bodyLength = 0;
};

// StatusText()
// The reason phrase of the status codes the channel sends: StatusText(404) == "Not Found".
const char* StatusText(int status);

// JsonError()
// {"error": message} as compact JSON.
QByteArray JsonError(const QString& message);
