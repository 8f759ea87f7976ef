#include "remote/remote_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <utility>
#include <variant>

#include "control/command_parser.h"
#include "control/connection_limit.h"
#include "control/http_connection.h"
#include "control/presentation_link.h"
#include "control/websocket_handover.h"
#include "remote/page_addresses.h"
#include "remote/pairing.h"

namespace {

struct PageFile {
    const char* path;
    const char* resource;
    const char* contentType;
};

constexpr PageFile kPageFiles[] = {
    {"/", ":/remote/index.html", "text/html; charset=utf-8"},
    {"/remote.css", ":/remote/remote.css", "text/css; charset=utf-8"},
    {"/remote.js", ":/remote/remote.js", "text/javascript; charset=utf-8"},
};

// The page runs only its own files and talks only to this server; no other site may frame it.
constexpr char kPageHeaders[] =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "Referrer-Policy: no-referrer\r\n";

// What a phone may ask of the presentation: steering, never ending it or loading a file.
constexpr ActionKind kSteeringActions[] = {
    ActionKind::kPause,         ActionKind::kResume,     ActionKind::kTogglePause,
    ActionKind::kFaster,        ActionKind::kSlower,     ActionKind::kSpeed,
    ActionKind::kDirection,     ActionKind::kBlank,      ActionKind::kUnblank,
    ActionKind::kToggleBlank,   ActionKind::kPageOn,     ActionKind::kPageBack,
    ActionKind::kToStart,       ActionKind::kToEnd,      ActionKind::kGoTo,
    ActionKind::kGoToMarker,    ActionKind::kNextMarker, ActionKind::kPreviousMarker,
    ActionKind::kWordsPerMinute};

bool IsSteering(ActionKind kind) {
    for (const ActionKind allowed : kSteeringActions) {
        if (allowed == kind) return true;
    }
    return false;
}

// The state fields the page shows; paths and the like stay in the editor.
constexpr const char* kStateFields[] = {
    "position",       "contentHeight",    "speed",          "direction", "paused",        "blank",
    "elapsedSeconds", "remainingSeconds", "wordsPerMinute", "pace",      "scriptRevision"};

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray ErrorMessage(const QString& command, const QString& error) {
    return Compact(
        {{"type", "error"},
         {"error", error},
         {"command", command.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(command)}});
}

}  // namespace

RemoteServer::RemoteServer(Pairing& pairing, ReadingWords readingWords, QObject* parent)
    : QObject(parent),
      m_pairing(pairing),
      m_readingWords(std::move(readingWords)),
      m_tcpServer(new QTcpServer(this)),
      m_webSocketServer(new QWebSocketServer("Lumacue Pro", QWebSocketServer::NonSecureMode, this)),
      m_handover(new WebSocketHandover(*m_webSocketServer, this)) {
    m_webSocketServer->setHandshakeTimeout(std::chrono::seconds(kRequestSeconds));
    connect(m_tcpServer, &QTcpServer::newConnection, this, &RemoteServer::AcceptConnections);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this,
            &RemoteServer::AcceptWebSocket);
    m_eventTimer.setInterval(kEventMilliseconds);
    connect(&m_eventTimer, &QTimer::timeout, this, &RemoteServer::SendEvents);
}

RemoteServer::~RemoteServer() {
    if (m_link) m_link->disconnect(this);
    for (QWebSocket* socket : QList<QWebSocket*>(m_clients)) socket->disconnect(this);
}

bool RemoteServer::Listen(const QHostAddress& address, quint16 port) {
    return m_tcpServer->listen(address, port);
}

QString RemoteServer::ErrorString() const {
    return m_tcpServer->errorString();
}

quint16 RemoteServer::Port() const {
    return m_tcpServer->serverPort();
}

void RemoteServer::Follow(PresentationLink* link) {
    if (m_link) m_link->disconnect(this);
    m_link = link;
    if (link != nullptr) {
        connect(link, &PresentationLink::StateChanged, this, &RemoteServer::StateArrived);
        connect(link, &PresentationLink::Ended, this, &RemoteServer::StateArrived);
        connect(link, &QObject::destroyed, this, &RemoteServer::StateArrived);
        connect(link, &PresentationLink::CommandFailed, this,
                [this](const QString& command, const QString& error) {
                    const std::optional<ActionKind> kind = ActionOfName(command.toStdString());
                    if (!kind || !IsSteering(*kind)) return;  // the editor's own, e.g. an edit
                    const QByteArray message = ErrorMessage(command, error);
                    for (QWebSocket* socket : QList<QWebSocket*>(m_clients)) Send(socket, message);
                });
    }
    StateArrived();
}

bool RemoteServer::Presenting() const {
    return m_link && m_link->IsOpen() && m_link->State().has_value();
}

QByteArray RemoteServer::StateMessage() const {
    QJsonObject message{{"type", "state"}, {"presenting", Presenting()}};
    if (!Presenting()) return Compact(message);
    const PresentationState& state = *m_link->State();
    const QJsonObject all = StateToJson(state);
    for (const char* field : kStateFields) message.insert(field, all.value(field));
    const QString words = m_readingWords ? m_readingWords(state) : QString();
    message.insert("readingWords", words.isEmpty() ? QJsonValue(QJsonValue::Null) : words);
    return Compact(message);
}

void RemoteServer::StateArrived() {
    m_stateChanged = true;
}

void RemoteServer::SendEvents() {
    if (!m_stateChanged) return;
    m_stateChanged = false;
    const QByteArray message = StateMessage();
    if (message == m_lastSent) return;
    m_lastSent = message;
    for (QWebSocket* socket : QList<QWebSocket*>(m_clients)) Send(socket, message);
}

void RemoteServer::Send(QWebSocket* socket, const QByteArray& message) {
    // A phone that reads nothing must not make the editor hold its events for ever.
    if (m_unsent.value(socket) > kLargestUnsentBytes) {
        Drop(socket);
        socket->abort();
        return;
    }
    m_unsent[socket] += socket->sendTextMessage(QString::fromUtf8(message));
}

void RemoteServer::Drop(QWebSocket* socket) {
    if (!m_clients.removeOne(socket)) return;
    m_unsent.remove(socket);
    socket->deleteLater();
    if (m_clients.isEmpty()) m_eventTimer.stop();
    emit DeviceCountChanged(DeviceCount());
}

void RemoteServer::DropDevices() {
    for (QWebSocket* socket : QList<QWebSocket*>(m_clients)) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
        Drop(socket);
    }
}

void RemoteServer::AcceptConnections() {
    while (m_tcpServer->hasPendingConnections()) {
        QTcpSocket* socket = m_tcpServer->nextPendingConnection();
        if (!m_connectionLimit.Admit(socket, this)) continue;
        auto* connection = new HttpConnection(socket, kRequestSeconds, this);
        connect(connection, &HttpConnection::RequestArrived, this, &RemoteServer::HandleRequest);
        connect(connection, &HttpConnection::UpgradeArrived, this,
                [this](HttpConnection* request, QTcpSocket* upgraded) {
                    if (IsOwnHost(request->Request().headers.value("host"))) {
                        HandleUpgrade(upgraded);
                    } else {
                        upgraded->abort();
                        upgraded->deleteLater();
                    }
                });
    }
}

void RemoteServer::HandleRequest(HttpConnection* connection) {
    const HttpRequest& request = connection->Request();
    if (!IsOwnHost(request.headers.value("host"))) {
        connection->Reply(400, JsonError("Open the page by this computer's address."));
        return;
    }
    if (request.path == "/api/pair") {
        if (request.method != "POST") {
            connection->Reply(405, JsonError("Pairing is a POST."), "Allow: POST\r\n");
            return;
        }
        HandlePair(connection);
        return;
    }
    for (const PageFile& file : kPageFiles) {
        if (request.path != file.path) continue;
        if (request.method != "GET") {
            connection->Reply(405, JsonError("The page is read with GET."), "Allow: GET\r\n");
            return;
        }
        QFile page(file.resource);
        page.open(QIODevice::ReadOnly);
        connection->ReplyWith(200, file.contentType, page.readAll(), kPageHeaders);
        return;
    }
    connection->Reply(404, JsonError("There is nothing here."));
}

void RemoteServer::HandlePair(HttpConnection* connection) {
    const QJsonDocument document = QJsonDocument::fromJson(connection->Request().body);
    const QJsonValue passcode = document.object().value("passcode");
    if (!passcode.isString()) {
        connection->Reply(400, JsonError("Send {\"passcode\": \"<the six digits>\"}."));
        return;
    }
    const Pairing::Attempt attempt = m_pairing.TryPasscode(passcode.toString());
    switch (attempt.outcome) {
        case Pairing::Outcome::kPaired:
            connection->Reply(200, Compact({{"token", QString::fromLatin1(attempt.token)}}));
            return;
        case Pairing::Outcome::kWrongPasscode:
            if (attempt.lockedFor.count() == 0) {
                connection->Reply(403, JsonError("That is not the passcode the editor shows."));
                return;
            }
            emit PairingLocked();
            break;
        case Pairing::Outcome::kLocked:
            break;
    }
    const qint64 seconds = attempt.lockedFor.count();
    connection->Reply(429,
                      Compact({{"error", QString("Too many wrong passcodes: pairing is locked for "
                                                 "%1 s.")
                                             .arg(seconds)},
                               {"retryAfterSeconds", double(seconds)}}),
                      "Retry-After: " + QByteArray::number(seconds) + "\r\n");
}

void RemoteServer::HandleUpgrade(QTcpSocket* socket) {
    m_handover->HandOver(socket);
}

void RemoteServer::AcceptWebSocket() {
    while (m_webSocketServer->hasPendingConnections()) {
        QWebSocket* socket = m_webSocketServer->nextPendingConnection();
        m_handover->Adopt(socket);
        const QUrl url = socket->request().url();
        const QByteArray token =
            QUrlQuery(url).queryItemValue("token", QUrl::FullyDecoded).toLatin1();
        if (url.path() != "/api/events" || !m_pairing.IsSession(token)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
            continue;
        }
        socket->setMaxAllowedIncomingMessageSize(quint64(kLargestMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kLargestMessageBytes));
        m_clients.append(socket);
        m_unsent.insert(socket, 0);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            if (!m_clients.removeOne(socket)) return;
            m_unsent.remove(socket);
            if (m_clients.isEmpty()) m_eventTimer.stop();
            emit DeviceCountChanged(DeviceCount());
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket](qint64 written) {
            if (m_unsent.contains(socket)) m_unsent[socket] -= written;
        });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) { ReceiveMessage(socket, message); });
        Send(socket, StateMessage());
        if (!m_eventTimer.isActive()) m_eventTimer.start();
        emit DeviceCountChanged(DeviceCount());
    }
}

void RemoteServer::ReceiveMessage(QWebSocket* socket, const QString& message) {
    const QByteArray json = message.toUtf8();
    const ParsedCommand parsed = ParseCommand(json);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        Send(socket, ErrorMessage(QString::fromStdString(error->command),
                                  QString::fromStdString(error->message)));
        return;
    }
    const ActionKind kind = std::get<Action>(parsed).kind;
    const QString name = QString::fromUtf8(ActionName(kind));
    if (!IsSteering(kind)) {
        Send(socket, ErrorMessage(name, "The remote cannot do that."));
        return;
    }
    if (!Presenting()) {
        Send(socket, ErrorMessage(name, "No presentation is running."));
        return;
    }
    QJsonObject arguments = QJsonDocument::fromJson(json).object();
    arguments.remove("command");
    const QString failure = m_link->SendCommand(name, arguments);
    if (!failure.isEmpty()) Send(socket, ErrorMessage(name, failure));
}
