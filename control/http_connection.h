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
// One client's connection, read with bounds: the head must end within kLargestHeadBytes and
// arrive within the head deadline (short: a connection that has shown nothing yet is a
// stranger's until it does), a body may be at most kLargestBodyBytes (the length must be
// declared; larger ones are refused from the head alone) and must arrive within the body
// deadline. Whatever arrives is only ever held up to those bounds. One request per connection:
// after the reply the connection closes once the client stops sending (briefly waiting so the
// client reads the reply rather than a reset).
class HttpConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kLargestHeadBytes = 16 * 1024;
    static constexpr qsizetype kLargestBodyBytes = 64 * 1024;

    struct Deadlines {
        int headMilliseconds;  // from the connection to the end of the head
        int bodyMilliseconds;  // from the end of the head to the end of the body
    };

    HttpConnection(QTcpSocket* socket, Deadlines deadlines, QObject* parent);

    const HttpRequest& Request() const { return m_request; }
    // The connection's socket while this object has it.
    QTcpSocket* Socket() const { return m_socket; }

    // Sends the reply with a JSON body and closes the connection.
    void Reply(int status, const QByteArray& json, const QByteArray& extraHeaders = {});
    // The same with a body of another type, e.g. "text/html; charset=utf-8".
    void ReplyWith(int status, const QByteArray& contentType, const QByteArray& body,
                   const QByteArray& extraHeaders = {});
    // For a WebSocket upgrade: gives up the socket, its head still unread, to the caller, who
    // then owns it; this object goes.
    QTcpSocket* TakeSocket();

signals:
    // The head arrived and its body, if any, is about to be read: a reply now (e.g. 401) skips
    // the body.
    void HeadArrived(HttpConnection* connection);
    // A whole request arrived.
    void RequestArrived(HttpConnection* connection);
    // A WebSocket upgrade's head arrived: the receiver takes the socket (TakeSocket) or replies.
    void UpgradeArrived(HttpConnection* connection);

private:
    enum class Phase { kHead, kBody, kUpgrade, kReplied };

    void Read();
    void ReadHead();
    void ReadBody();
    void Refuse(int status, const char* message);
    void DiscardAndClose();

    QTcpSocket* m_socket;
    QTimer m_deadline;
    Deadlines m_deadlines;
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
