/*
 * Reads one HTTP/1.x request from a socket in phases. The head is peeked until a blank line and
 * parsed; it is then either left in place for a WebSocket upgrade or skipped so the body can be
 * read up to its Content-Length. A single timer bounds each phase (the head, the body, and a
 * linger after the reply), and HeadArrived, RequestArrived and UpgradeArrived let the owner reply
 * or take the socket between phases. Every reply ends the connection: after the reply is written,
 * the sending side is shut and whatever the client still sends is discarded.
 */
#include "control/http_connection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <sys/socket.h>

#include <utility>

namespace {

// How long a replied connection may go on sending before it is cut off.
constexpr int kLingerMilliseconds = 2000;

}  // namespace

bool HttpRequest::WantsWebSocket() const {
    // Header names were stored in lower case when parsed, and the value is compared without regard
    // to case.
    return headers.value("upgrade").trimmed().toLower() == "websocket";
}

std::optional<HttpRequest> ParseRequestHead(const QByteArray& head) {
    // Each line's "\r" is removed by trimmed() below. The head passed in stops before the blank
    // line.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) return std::nullopt;
    const QList<QByteArray> first = lines.front().trimmed().split(' ');
    // Example: "GET /api/state?token=x HTTP/1.1" splits into the method, the target and the
    // version. A request line with extra spaces splits into more than three parts and is refused.
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.") || first[0].isEmpty() ||
        !first[1].startsWith('/')) {
        return std::nullopt;
    }
    HttpRequest request;
    request.method = first[0];
    const qsizetype query = first[1].indexOf('?');
    request.path = query < 0 ? first[1] : first[1].left(query);
    if (query >= 0) {
        const QUrlQuery items(QString::fromLatin1(first[1].mid(query + 1)));
        request.queryToken = items.queryItemValue("token", QUrl::FullyDecoded).toLatin1();
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one that starts with a colon, makes the whole head invalid.
        if (colon <= 0) return std::nullopt;
        request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return request;
}

const char* StatusText(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 202:
            return "Accepted";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 429:
            return "Too Many Requests";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

QByteArray JsonError(const QString& message) {
    return QJsonDocument(QJsonObject{{"error", message}}).toJson(QJsonDocument::Compact);
}

HttpConnection::HttpConnection(QTcpSocket* socket, Deadlines deadlines, QObject* parent)
    : QObject(parent), m_socket(socket), m_deadlines(deadlines) {
    // Reparenting makes the socket go with the connection; TakeSocket undoes this.
    m_socket->setParent(this);
    // Qt holds no more than this of what the client sends; the rest waits in the kernel.
    m_socket->setReadBufferSize(kLargestHeadBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::Read);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_deadline.setSingleShot(true);
    // One timer serves every phase. After a reply, its expiry ends the linger; before a reply, it
    // means the request was too slow and gets a 408.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::kReplied) {
            m_socket->abort();
            deleteLater();
        } else {
            Refuse(408, "The request did not arrive in time.");
        }
    });
    m_deadline.start(m_deadlines.headMilliseconds);
    // Bytes may have come with the connection itself.
    QMetaObject::invokeMethod(this, &HttpConnection::Read, Qt::QueuedConnection);
}

void HttpConnection::Read() {
    // The checks follow one another so that a single call can move from head to body to
    // discarding, for instance when the head and the body arrive together.
    if (m_phase == Phase::kHead) ReadHead();
    if (m_phase == Phase::kBody) ReadBody();
    if (m_phase == Phase::kReplied) DiscardAndClose();
}

void HttpConnection::ReadHead() {
    // peek leaves the bytes in the socket. A partial head is seen again, longer, on the next
    // readyRead, and an upgrade leaves the handshake for the WebSocket server.
    const QByteArray seen = m_socket->peek(kLargestHeadBytes);
    const qsizetype end = seen.indexOf("\r\n\r\n");
    if (end < 0) {
        // The read buffer holds at most kLargestHeadBytes, so a full peek with no blank line means
        // the head is too large.
        if (seen.size() >= kLargestHeadBytes) Refuse(400, "The request's head is too large.");
        return;
    }
    std::optional<HttpRequest> request = ParseRequestHead(seen.left(end));
    if (!request) {
        Refuse(400, "This is not an HTTP request.");
        return;
    }
    m_request = std::move(*request);
    if (m_request.WantsWebSocket()) {
        // The WebSocket server reads the handshake itself, from the unread head.
        m_phase = Phase::kUpgrade;
        m_deadline.stop();
        emit UpgradeArrived(this);
        // The phase is still kUpgrade only if no slot took the socket.
        if (m_phase == Phase::kUpgrade) Refuse(400, "There is no WebSocket here.");
        return;
    }
    // end + 4 skips the head together with its closing "\r\n\r\n".
    m_socket->skip(end + 4);
    if (m_request.headers.contains("transfer-encoding")) {
        Refuse(400, "A command must be sent with Content-Length, not in chunks.");
        return;
    }
    bool valid = true;
    // A request without Content-Length, such as a GET, has an empty body.
    const QByteArray declared = m_request.headers.value("content-length", "0");
    const qlonglong length = declared.toLongLong(&valid);
    if (!valid || length < 0) {
        Refuse(400, "The request's Content-Length is not a number.");
        return;
    }
    if (length > kLargestBodyBytes) {
        Refuse(400, "The request's body is larger than 64 KiB.");
        return;
    }
    m_bodyLength = qsizetype(length);
    m_phase = Phase::kBody;
    m_deadline.start(m_deadlines.bodyMilliseconds);
    // The head has been skipped, so the buffer now only needs to hold the body.
    m_socket->setReadBufferSize(kLargestBodyBytes);
    // The phase is set before the signal, so a Reply from the slot moves it to kReplied and Read
    // goes on to discard the body.
    emit HeadArrived(this);
}

QTcpSocket* HttpConnection::TakeSocket() {
    if (m_phase != Phase::kUpgrade || m_socket == nullptr) return nullptr;
    m_phase = Phase::kReplied;
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->setParent(nullptr);
    // A read buffer size of 0 lifts Qt's limit; the WebSocket server reads from here on.
    m_socket->setReadBufferSize(0);
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    // Only the connection object goes; the socket survives because it no longer has a parent.
    deleteLater();
    return socket;
}

void HttpConnection::ReadBody() {
    const qsizetype wanted = m_bodyLength - m_request.body.size();
    // At most the missing bytes are read, so anything past Content-Length stays in the socket and
    // is discarded after the reply.
    if (wanted > 0) m_request.body += m_socket->read(wanted);
    if (m_request.body.size() < m_bodyLength) return;
    m_phase = Phase::kReplied;
    m_deadline.stop();
    emit RequestArrived(this);
}

void HttpConnection::Reply(int status, const QByteArray& json, const QByteArray& extraHeaders) {
    ReplyWith(status, "application/json", json + "\n", extraHeaders);
}

void HttpConnection::ReplyWith(int status, const QByteArray& contentType, const QByteArray& body,
                               const QByteArray& extraHeaders) {
    // There is nothing to write to when the socket was taken or is no longer connected.
    if (m_socket == nullptr || m_socket->state() != QAbstractSocket::ConnectedState) {
        deleteLater();
        return;
    }
    m_phase = Phase::kReplied;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + " " + StatusText(status) +
                       "\r\nContent-Type: " + contentType +
                       "\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\nCache-Control: no-store\r\nConnection: close\r\n" + extraHeaders +
                       "\r\n" + body;
    m_socket->write(reply);
    m_socket->flush();
    // The client learns the reply is whole from the end of the stream; what it still sends is
    // read and dropped for a moment, since closing on unread bytes would reset the connection
    // and could take the reply with it.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // Shutting the write side once the last byte leaves marks the end of the reply, as
        // Connection: close promises.
        if (m_socket->bytesToWrite() == 0) ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    });
    // This covers the case where flush() has already written everything.
    if (m_socket->bytesToWrite() == 0) ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    // From here the timer measures the linger; on expiry the socket is aborted and the connection
    // deleted.
    m_deadline.start(kLingerMilliseconds);
    DiscardAndClose();
}

void HttpConnection::Refuse(int status, const char* message) {
    Reply(status, JsonError(QString::fromUtf8(message)));
}

void HttpConnection::DiscardAndClose() {
    if (m_socket == nullptr) return;
    char bytes[16 * 1024];
    while (m_socket->bytesAvailable() > 0) m_socket->read(bytes, sizeof bytes);
}
