/*
 * Serves the control API. GuardedTcpServer accepts connections, HttpConnection reads each request,
 * HandleHead turns away web pages and callers without the token before any body is read, and
 * HandleRequest routes the whole request. WebSocket upgrades go through WebSocketHandover to the
 * QWebSocketServer, and AcceptWebSocket checks the path and the token there. Commands from either
 * kind of client go through SubmitCommand into the hub. Their outcomes come back from the frame
 * loop as queued calls and are matched by id against m_waiting, which ExpireWaiting clears after
 * kReplyMilliseconds.
 */
#include "control/control_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <exception>
#include <utility>
#include <variant>

#include <unistd.h>

#include "control/command_parser.h"
#include "control/guarded_tcp_server.h"
#include "control/http_connection.h"
#include "control/peer_user.h"
#include "control/secret_compare.h"
#include "control/websocket_handover.h"

namespace {

// StateReply is the HTTP body; StateMessage below is the same JSON with "type":"state", so
// WebSocket clients can tell it from error messages.
QByteArray StateReply(const PresentationState& state) {
    return QJsonDocument(StateToJson(state)).toJson(QJsonDocument::Compact);
}

QByteArray StateMessage(const PresentationState& state) {
    QJsonObject message = StateToJson(state);
    message.insert("type", "state");
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// "command" is JSON null when no command name is known, for instance when the parser could not
// tell which command was meant.
QByteArray ErrorMessage(const QString& command, const std::string& error) {
    const QJsonObject message{
        {"type", "error"},
        {"error", QString::fromStdString(error)},
        {"command", command.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(command)}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Only this user's programs: another user on the same computer has no business here, not even
// with a half request that holds a connection open.
bool IsSameUser(int descriptor) {
    const std::optional<uid_t> user = LoopbackPeerUser(descriptor);
    // Only a peer whose user is known and differs from this process's effective user is turned
    // away; when LoopbackPeerUser gives no user, the connection is taken.
    return !user || *user == ::geteuid();
}

// A browser says where a page came from; a script or the editor says nothing.
bool FromWebPage(const HttpRequest& request) {
    // ParseRequestHead stores header names in lower case, so "Origin" in any case is found as
    // "origin".
    return request.headers.contains("origin");
}

QByteArray BearerToken(const QByteArray& authorization) {
    const QByteArray trimmed = authorization.trimmed();
    // The scheme is compared without regard to case: "Bearer abc" and "bearer  abc " both give
    // "abc", while any other scheme gives an empty token.
    if (!trimmed.left(7).toLower().startsWith("bearer ")) return {};
    return trimmed.mid(7).trimmed();
}

}  // namespace

// The TCP server, the WebSocket server and the handover are all children of this object, so Qt
// deletes them along with it.
ControlServer::ControlServer(std::shared_ptr<ControlHub> hub, QByteArray token, ScriptLoader loader)
    : m_hub(std::move(hub)),
      m_token(std::move(token)),
      m_loader(std::move(loader)),
      m_tcpServer(new GuardedTcpServer({.waiting = kLargestWaitingCount,
                                        .waitingPerAddress = kLargestWaitingCount,
                                        .authenticated = kLargestConnectionCount},
                                       IsSameUser, this)),
      m_webSocketServer(new QWebSocketServer("Lumacue Pro", QWebSocketServer::NonSecureMode, this)),
      m_handover(new WebSocketHandover(*m_webSocketServer, this)) {
    // The handshake's head has arrived whole before the WebSocket server sees it.
    m_webSocketServer->setHandshakeTimeout(std::chrono::milliseconds(kHeadMilliseconds));
    connect(m_tcpServer, &QTcpServer::newConnection, this, &ControlServer::AcceptConnections);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this,
            &ControlServer::AcceptWebSocket);
    // 100 ms between ticks sends at most 10 state messages a second. The timer runs only while
    // there are clients: AcceptWebSocket starts it, and the last client's destruction stops it.
    m_eventTimer.setInterval(kEventMilliseconds);
    connect(&m_eventTimer, &QTimer::timeout, this, &ControlServer::SendEvents);
    // Outcomes come from the frame loop's thread; they are handled on this one.
    m_hub->SetOutcomeListener([this](std::vector<CommandOutcome> outcomes) {
        // This lambda runs on the frame loop's thread while the hub's listener lock is held. A
        // queued invocation posts ReceiveOutcomes to this object's thread, so m_waiting is only
        // ever touched there.
        QMetaObject::invokeMethod(
            this, [this, outcomes = std::move(outcomes)] { ReceiveOutcomes(outcomes); },
            Qt::QueuedConnection);
    });
}

ControlServer::~ControlServer() {
    // Once the listener is cleared, the hub can no longer post to this object. Qt discards events
    // already posted to a QObject when that object is deleted.
    m_hub->SetOutcomeListener({});
}

bool ControlServer::Listen() {
    // Port 0 lets the system choose the port; Port() reads the chosen one afterwards.
    return m_tcpServer->listen(QHostAddress::LocalHost, 0);
}

quint16 ControlServer::Port() const {
    return m_tcpServer->serverPort();
}

bool ControlServer::Authorized(const QByteArray& authorization,
                               const QByteArray& queryToken) const {
    const QByteArray bearer = BearerToken(authorization);
    // A bearer token in the header takes precedence. The query token is compared only when there
    // is no bearer, and HandleHead passes none, so plain HTTP requests are judged by the header
    // alone.
    return SameSecret(bearer.isEmpty() ? queryToken : bearer, m_token);
}

void ControlServer::AcceptConnections() {
    // One newConnection signal may stand for several pending sockets, so all of them are taken.
    while (m_tcpServer->hasPendingConnections()) {
        QTcpSocket* socket = m_tcpServer->nextPendingConnection();
        // Each connection gets 2000 ms for its head and 10000 ms for its body, and it is a child
        // of this server.
        auto* connection =
            new HttpConnection(socket, {kHeadMilliseconds, kRequestSeconds * 1000}, this);
        connect(connection, &HttpConnection::HeadArrived, this, &ControlServer::HandleHead);
        connect(connection, &HttpConnection::RequestArrived, this, &ControlServer::HandleRequest);
        connect(connection, &HttpConnection::UpgradeArrived, this, &ControlServer::HandleUpgrade);
    }
}

// Whoever has not the token is answered before the body is read, and whoever has it no longer
// waits among strangers.
void ControlServer::HandleHead(HttpConnection* connection) {
    // A Reply here sets the connection's phase to replied, so Read discards the body instead of
    // reading it. Without a reply, the body is read and HandleRequest follows.
    const HttpRequest& request = connection->Request();
    if (FromWebPage(request)) {
        connection->Reply(403, JsonError("The control channel takes no requests from web pages."));
        return;
    }
    if (!Authorized(request.headers.value("authorization"), {})) {
        connection->Reply(401,
                          JsonError("A valid token is needed: Authorization: Bearer <token> "
                                    "from the presentation's runtime file."),
                          "WWW-Authenticate: Bearer\r\n");
        return;
    }
    // A connection that showed the token leaves the waiting places for the authenticated ones.
    // When those are all taken, it is refused with 503.
    if (!m_tcpServer->Limit().Authenticate(connection->Socket())) {
        connection->Reply(503, JsonError("Too many connections are open; try again."));
    }
}

void ControlServer::HandleRequest(HttpConnection* connection) {
    const HttpRequest& request = connection->Request();
    // ParseRequestHead has already split off the query, so "/api/state?x=1" matches here.
    if (request.path == "/api/state") {
        if (request.method != "GET") {
            connection->Reply(405, JsonError("/api/state is read with GET."), "Allow: GET\r\n");
            return;
        }
        connection->Reply(200, StateReply(m_hub->State()));
        return;
    }
    if (request.path == "/api/command") {
        if (request.method != "POST") {
            connection->Reply(405, JsonError("Commands are sent with POST."), "Allow: POST\r\n");
            return;
        }
        // false marks an HTTP client. Its reply comes later, from Answer, Fail or ExpireWaiting.
        SubmitCommand(connection, false, request.body);
        return;
    }
    if (request.path == "/api/events") {
        // A GET without an Upgrade header reaches this point instead of HandleUpgrade.
        connection->Reply(400, JsonError("/api/events is a WebSocket."));
        return;
    }
    connection->Reply(404, JsonError("There is nothing at " + QString::fromLatin1(request.path) +
                                     "; the API is /api/state, /api/command and /api/events."));
}

void ControlServer::HandleUpgrade(HttpConnection* connection) {
    // A page in a browser may open a WebSocket anywhere; a leaked token must not let it steer.
    if (FromWebPage(connection->Request())) {
        connection->Reply(403,
                          JsonError("The control channel takes no WebSockets from web pages."));
        return;
    }
    // Upgrades skip HandleHead; their token is checked in AcceptWebSocket. TakeSocket changes the
    // connection's phase, so ReadHead does not refuse the upgrade, and the handshake bytes stay
    // unread for the WebSocket server.
    m_handover->HandOver(connection->TakeSocket());
}

void ControlServer::AcceptWebSocket() {
    while (m_webSocketServer->hasPendingConnections()) {
        QWebSocket* socket = m_webSocketServer->nextPendingConnection();
        // The TCP socket that Adopt returns is the one that the connection limit is asked about
        // below.
        QTcpSocket* connection = m_handover->Adopt(socket);
        const QNetworkRequest request = socket->request();
        const QByteArray queryToken =
            QUrlQuery(request.url()).queryItemValue("token", QUrl::FullyDecoded).toLatin1();
        // A wrong path and a wrong token close the socket the same way, with a policy-violation
        // code.
        if (request.url().path() != "/api/events" ||
            !Authorized(request.rawHeader("Authorization"), queryToken)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
            continue;
        }
        if (!m_tcpServer->Limit().Authenticate(connection)) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, "too many connections");
            continue;
        }
        // These caps keep QWebSocket from gathering more than one command's size for a single
        // message or frame.
        socket->setMaxAllowedIncomingMessageSize(quint64(kLargestCommandBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kLargestCommandBytes));
        m_clients.append(socket);
        // m_unsent counts bytes queued but not yet written for each client. Send raises it and
        // bytesWritten lowers it.
        m_unsent.insert(socket, 0);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_clients.removeOne(socket);
            m_unsent.remove(socket);
            if (m_clients.isEmpty()) m_eventTimer.stop();
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket](qint64 written) {
            if (m_unsent.contains(socket)) m_unsent[socket] -= written;
        });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) { ReceiveMessage(socket, message); });
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray& message) {
                    ReceiveMessage(socket, QString::fromUtf8(message));
                });
        // A new client gets the current state at once, because the timer sends only states that
        // differ from m_lastSent.
        Send(socket, StateMessage(m_hub->State()));
        if (!m_eventTimer.isActive()) m_eventTimer.start();
    }
}

void ControlServer::Send(QWebSocket* socket, const QByteArray& message) {
    // A client that reads nothing must not make the presentation hold its events for ever.
    if (m_unsent.value(socket) > kLargestUnsentBytes) {
        m_unsent.remove(socket);
        m_clients.removeOne(socket);
        socket->abort();
        // deleteLater leads to destroyed, whose handler removes the client again (harmlessly) and
        // stops the timer if no clients are left.
        socket->deleteLater();
        return;
    }
    m_unsent[socket] += socket->sendTextMessage(QString::fromUtf8(message));
}

void ControlServer::SendEvents() {
    const PresentationState state = m_hub->State();
    // m_lastSent is shared by all clients: an unchanged state is skipped for everyone.
    if (m_lastSent && SameApartFromTime(*m_lastSent, state)) return;
    m_lastSent = state;
    const QByteArray message = StateMessage(state);
    // The loop walks a copy because Send may remove a client from m_clients.
    for (QWebSocket* socket : QList<QWebSocket*>(m_clients)) Send(socket, message);
}

void ControlServer::ReceiveMessage(QWebSocket* socket, const QString& message) {
    SubmitCommand(socket, true, message.toUtf8());
}

void ControlServer::SubmitCommand(QObject* client, bool webSocket, const QByteArray& json) {
    ParsedCommand parsed = ParseCommand(json);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        Fail(client, webSocket, 400, QString::fromStdString(error->command), error->message);
        return;
    }
    // Ids start at 1 and go up by one for each parsed command; the hub treats 0 as a command
    // nobody waits for.
    QueuedCommand command{m_nextId++, std::get<Action>(std::move(parsed)), nullptr};
    const QString name = QString::fromUtf8(ActionName(command.action.kind));
    if (command.action.kind == ActionKind::kLoadScript) {
        // The position is taken before the loader runs, because reading a script may take seconds
        // while the scroll goes on.
        command.positionWhenSent = m_hub->State().position;
        try {
            // The loader runs on this thread, so nothing else is served while it reads. Its
            // exception message goes back to the client as a 400.
            command.script = std::make_shared<const LoadedScript>(m_loader(command.action.path));
        } catch (const std::exception& error) {
            Fail(client, webSocket, 400, name, error.what());
            return;
        }
    }
    // Only an HTTP end command is answered before it is queued. An end command over a WebSocket
    // goes through the normal path and waits for its outcome.
    if (command.action.kind == ActionKind::kEnd && !webSocket) {
        // The process ends with the command: the reply goes first.
        static_cast<HttpConnection*>(client)->Reply(200, StateReply(m_hub->State()));
        // With id 0, no outcome is ever looked up for this command.
        command.id = 0;
        m_hub->Submit(std::move(command));
        return;
    }
    if (command.action.kind == ActionKind::kLoadScript) {
        SubmitScript(client, webSocket, std::move(command));
        return;
    }
    // The id is read before the command is moved into the hub.
    const uint64_t id = command.id;
    if (!m_hub->Submit(std::move(command))) {
        Fail(client, webSocket, 503, name, "The presentation is busy; try again.");
        return;
    }
    // Waiting holds a QPointer, so a client that disconnects in the meantime becomes null and
    // Answer returns without replying.
    m_waiting.insert(id, Waiting{client, name, webSocket});
    // Whichever of ReceiveOutcomes or ExpireWaiting finds the id first answers the client; the
    // other finds nothing. With no outcome after 1000 ms, the client gets a 503.
    QTimer::singleShot(kReplyMilliseconds, this, [this, id] { ExpireWaiting(id); });
}

// A script read and found to be one is presented: the frame loop lays it out off its own time
// and shows it once the place being read is ready, which for a long script takes seconds. The
// reply says so at once, with the scriptRevision the state reaches when it shows.
void ControlServer::SubmitScript(QObject* client, bool webSocket, QueuedCommand command) {
    command.id = 0;
    // Example: the first loadScript gets revision 1. If the hub refuses it, m_scriptsSubmitted
    // stays at 0 and the next attempt is numbered 1 again, so revisions count only scripts the
    // frame loop was given.
    command.scriptRevision = m_scriptsSubmitted + 1;
    const int64_t revision = command.scriptRevision;
    if (!m_hub->Submit(std::move(command))) {
        Fail(client, webSocket, 503, "loadScript", "The presentation is busy; try again.");
        return;
    }
    m_scriptsSubmitted = revision;
    // WebSocket clients get no direct reply to loadScript; a refusal still reaches them through
    // Fail above.
    if (webSocket) return;  // the state messages show it
    const QJsonObject reply{{"status", "accepted, applying"}, {"scriptRevision", double(revision)}};
    static_cast<HttpConnection*>(client)->Reply(
        202, QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

void ControlServer::ReceiveOutcomes(const std::vector<CommandOutcome>& outcomes) {
    for (const CommandOutcome& outcome : outcomes) {
        const auto waiting = m_waiting.find(outcome.id);
        // Outcomes with id 0, or for entries that have already expired, are skipped.
        if (waiting == m_waiting.end()) continue;
        const Waiting client = *waiting;
        // The entry is erased before answering, so a later ExpireWaiting for the same id finds
        // nothing.
        m_waiting.erase(waiting);
        Answer(client, outcome.error);
    }
}

void ControlServer::Answer(const Waiting& waiting, const std::optional<std::string>& error) {
    if (waiting.client.isNull()) return;
    if (error) {
        Fail(waiting.client, waiting.webSocket, 400, waiting.command, *error);
    } else if (!waiting.webSocket) {
        // Publish stores the state before it hands on the outcomes, so the state read here already
        // shows the command's effect.
        static_cast<HttpConnection*>(waiting.client.data())->Reply(200, StateReply(m_hub->State()));
    }
}

void ControlServer::ExpireWaiting(uint64_t id) {
    const auto waiting = m_waiting.find(id);
    if (waiting == m_waiting.end()) return;
    const Waiting client = *waiting;
    m_waiting.erase(waiting);
    // The command may still be carried out later. Its outcome then finds no entry in m_waiting and
    // is dropped.
    Fail(client.client, client.webSocket, 503, client.command,
         "The presentation did not take the command in time.");
}

void ControlServer::Fail(QObject* client, bool webSocket, int status, const QString& command,
                         const std::string& message) {
    // A Waiting whose client has gone passes a null QPointer, which arrives here as nullptr.
    if (client == nullptr) return;
    if (webSocket) {
        // WebSocket errors carry no status; the status only matters for HTTP replies.
        Send(static_cast<QWebSocket*>(client), ErrorMessage(command, message));
    } else {
        static_cast<HttpConnection*>(client)->Reply(status,
                                                    JsonError(QString::fromStdString(message)));
    }
}
