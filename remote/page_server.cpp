/*
 * Serves the phone remote on one TCP port: plain HTTP for the page's three files and for pairing,
 * then WebSocket sessions for paired devices. Each accepted socket becomes an HttpConnection. Its
 * head is checked in HandleHead before any body is read, whole requests go to HandlePair or
 * ServePage, and upgrades are handed to the QWebSocketServer, whose new sockets AcceptWebSocket
 * checks against a session token. m_devices maps each live WebSocket to an id, a language and a
 * count of queued bytes; Publish, Refuse and Send work through it, and Drop keeps it and
 * DeviceCountChanged in step.
 */
#include "remote/page_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <utility>
#include <variant>

#include "control/command_parser.h"
#include "control/guarded_tcp_server.h"
#include "control/http_connection.h"
#include "control/websocket_handover.h"
#include "remote/page_addresses.h"
#include "remote/pairing.h"

namespace {

// Maps a request path to the Qt resource served for it and that resource's Content-Type.
struct PageFile {
    const char* path;
    const char* resource;
    const char* contentType;
};

// Only these three paths are pages, and ServePage answers any other path with 404.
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
    "Referrer-Policy: no-referrer\r\n"
    "Vary: Accept-Language\r\n";

// Where index.html takes the language and the texts the server chose for it.
constexpr char kLanguageSlot[] = "<html lang=\"en\">";
// ServePage replaces both slots by exact byte match, so if index.html does not contain them
// verbatim, it keeps lang="en" and an empty text object.
constexpr char kTextsSlot[] = "<script id=\"texts\" type=\"application/json\">{}</script>";

// The commands a paired phone may send. ReceiveMessage refuses any other command that ParseCommand
// accepts.
constexpr ActionKind kSteeringActions[] = {
    ActionKind::kPause,          ActionKind::kResume,        ActionKind::kFaster,
    ActionKind::kSlower,         ActionKind::kSpeed,         ActionKind::kDirection,
    ActionKind::kBlank,          ActionKind::kUnblank,       ActionKind::kPageOn,
    ActionKind::kPageBack,       ActionKind::kToStart,       ActionKind::kToEnd,
    ActionKind::kGoTo,           ActionKind::kGoToMarker,    ActionKind::kNextMarker,
    ActionKind::kPreviousMarker, ActionKind::kWordsPerMinute};

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// An empty command is sent as null rather than as an empty string.
QByteArray ErrorMessage(const QString& command, const QString& error) {
    return Compact(
        {{"type", "error"},
         {"error", error},
         {"command", command.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(command)}});
}

// The page's own origin as a browser writes it: the scheme and the Host it was opened by.
bool IsOwnOrigin(const QByteArray& origin, const QByteArray& host) {
    return origin.toLower() == "http://" + host.trimmed().toLower();
}

// Whether a request came from the page itself: a browser sends Origin with every POST and
// WebSocket handshake; a client that is no browser sends none and can be nobody's page.
bool FromOwnPageOrNoPage(const HttpRequest& request) {
    return !request.headers.contains("origin") ||
           IsOwnOrigin(request.headers.value("origin"), request.headers.value("host"));
}

bool IsJson(const HttpRequest& request) {
    // Parameters such as "; charset=utf-8" are ignored, because only the media type before the
    // first semicolon is compared.
    const QByteArray type = request.headers.value("content-type").split(';').value(0);
    return type.trimmed().toLower() == "application/json";
}

}  // namespace

bool PhoneMayAsk(ActionKind kind) {
    for (const ActionKind allowed : kSteeringActions) {
        if (allowed == kind) return true;
    }
    return false;
}

// The TCP server caps waiting connections overall and per address, as well as authenticated
// devices. Here the WebSocket server only receives sockets that m_handover passes to it.
PageServer::PageServer(Pairing& pairing, QObject* parent)
    : QObject(parent),
      m_pairing(pairing),
      m_tcpServer(new GuardedTcpServer({.waiting = kLargestWaitingCount,
                                        .waitingPerAddress = kLargestWaitingPerAddress,
                                        .authenticated = kLargestDeviceCount},
                                       {}, this)),
      m_webSocketServer(new QWebSocketServer("Lumacue Pro", QWebSocketServer::NonSecureMode, this)),
      m_handover(new WebSocketHandover(*m_webSocketServer, this)) {
    // The handshake's head has arrived whole before the WebSocket server sees it.
    m_webSocketServer->setHandshakeTimeout(std::chrono::milliseconds(kHeadMilliseconds));
    connect(m_tcpServer, &QTcpServer::newConnection, this, &PageServer::AcceptConnections);
    connect(m_webSocketServer, &QWebSocketServer::newConnection, this,
            &PageServer::AcceptWebSocket);
}

PageServer::~PageServer() {
    // Each socket's signals are cut from this object first, so a socket destroyed later does not
    // run lambdas that use m_devices.
    for (QWebSocket* socket : m_devices.keys()) socket->disconnect(this);
}

// A port of 0 lets the system choose one, and Port() then reports it.
bool PageServer::Listen(const QHostAddress& address, quint16 port) {
    return m_tcpServer->listen(address, port);
}

QString PageServer::ErrorString() const {
    return m_tcpServer->errorString();
}

quint16 PageServer::Port() const {
    return m_tcpServer->serverPort();
}

QString PageServer::Say(const QString& language, const char* text) {
    return m_languages.Say(language, text);
}

// The language is chosen anew for each reply; a request without Accept-Language gets English.
QString PageServer::LanguageOf(const HttpConnection* connection) {
    return m_languages.Choose(connection->Request().headers.value("accept-language"));
}

void PageServer::AcceptConnections() {
    while (m_tcpServer->hasPendingConnections()) {
        // Both limits are given in milliseconds, so kRequestSeconds is converted.
        auto* connection = new HttpConnection(m_tcpServer->nextPendingConnection(),
                                              {kHeadMilliseconds, kRequestSeconds * 1000}, this);
        connect(connection, &HttpConnection::HeadArrived, this, &PageServer::HandleHead);
        connect(connection, &HttpConnection::RequestArrived, this, &PageServer::HandleRequest);
        connect(connection, &HttpConnection::UpgradeArrived, this, &PageServer::HandleUpgrade);
    }
}

// What can be refused from the head alone is refused before a body is read.
void PageServer::HandleHead(HttpConnection* connection) {
    const HttpRequest& request = connection->Request();
    const QString language = LanguageOf(connection);
    // The Host check comes first for every path, pages included, so a request under a foreign name
    // gets 400 before anything else.
    if (!IsOwnHost(request.headers.value("host"))) {
        connection->Reply(
            400, JsonError(Say(language,
                               QT_TRANSLATE_NOOP("RemotePage",
                                                 "Open the page by this computer's address."))));
        return;
    }
    // Only pairing has further checks on the head.
    if (request.path != "/api/pair") return;
    if (request.method != "POST") {
        connection->Reply(
            405, JsonError(Say(language, QT_TRANSLATE_NOOP("RemotePage", "Pairing is a POST."))),
            "Allow: POST\r\n");
        return;
    }
    // A page of another site may post a form or a no-cors fetch here without asking first; it
    // must not get to count as a wrong passcode.
    if (!FromOwnPageOrNoPage(request)) {
        connection->Reply(
            403, JsonError(Say(language, QT_TRANSLATE_NOOP("RemotePage",
                                                           "Pairing is only open to this page."))));
        return;
    }
    // A pairing body is read only as JSON, and any other media type is answered with 415 here,
    // before the body is read.
    if (!IsJson(request)) {
        connection->Reply(
            415,
            JsonError(Say(language, QT_TRANSLATE_NOOP(
                                        "RemotePage",
                                        "Pairing takes JSON: Content-Type: application/json."))));
    }
}

void PageServer::HandleRequest(HttpConnection* connection) {
    const HttpRequest& request = connection->Request();
    const QString language = LanguageOf(connection);
    if (request.path == "/api/pair") {
        HandlePair(connection);
        return;
    }
    ServePage(connection, language);
}

void PageServer::ServePage(HttpConnection* connection, const QString& language) {
    const HttpRequest& request = connection->Request();
    for (const PageFile& file : kPageFiles) {
        if (request.path != file.path) continue;
        if (request.method != "GET") {
            connection->Reply(
                405,
                JsonError(
                    Say(language, QT_TRANSLATE_NOOP("RemotePage", "The page is read with GET."))),
                "Allow: GET\r\n");
            return;
        }
        // The file is read from the program's resources on each request, because the root page
        // changes with the language.
        QFile page(file.resource);
        page.open(QIODevice::ReadOnly);
        QByteArray body = page.readAll();
        if (request.path == "/") {
            QByteArray texts = m_languages.TextsJson(language);
            texts.replace("<", "\\u003c");
            // language always comes from Choose as two or three lower-case letters, so it goes
            // into the attribute as it stands.
            body.replace(kLanguageSlot, "<html lang=\"" + language.toLatin1() + "\">");
            body.replace(kTextsSlot,
                         "<script id=\"texts\" type=\"application/json\">" + texts + "</script>");
        }
        // The page's policy headers go with all three files, not only the root page.
        connection->ReplyWith(200, file.contentType, body, kPageHeaders);
        return;
    }
    connection->Reply(
        404, JsonError(Say(language, QT_TRANSLATE_NOOP("RemotePage", "There is nothing here."))));
}

void PageServer::HandlePair(HttpConnection* connection) {
    const QString language = LanguageOf(connection);
    // A body that is not JSON, or not a JSON object, gives an empty object and so gets the
    // missing-passcode reply.
    const QJsonDocument document = QJsonDocument::fromJson(connection->Request().body);
    const QJsonValue passcode = document.object().value("passcode");
    if (!passcode.isString()) {
        connection->Reply(
            400, JsonError(Say(language,
                               QT_TRANSLATE_NOOP("RemotePage",
                                                 "Send {\"passcode\": \"<the six digits>\"}."))));
        return;
    }
    const Pairing::Attempt attempt = m_pairing.TryPasscode(passcode.toString());
    switch (attempt.outcome) {
        case Pairing::Outcome::kPaired:
            connection->Reply(200, Compact({{"token", QString::fromLatin1(attempt.token)}}));
            return;
        case Pairing::Outcome::kWrongPasscode:
            // A wrong passcode that did not start a lock gets a plain 403. One that did start a
            // lock emits PairingLocked once and then shares the 429 reply with kLocked.
            if (attempt.lockedFor.count() == 0) {
                connection->Reply(
                    403,
                    JsonError(Say(language, QT_TRANSLATE_NOOP(
                                                "RemotePage",
                                                "That is not the passcode the editor shows."))));
                return;
            }
            emit PairingLocked();
            break;
        case Pairing::Outcome::kLocked:
            break;
    }
    // With a lockedFor of 30, the reply is 429, with Retry-After: 30 in the head and
    // retryAfterSeconds 30 in the body.
    const qint64 seconds = attempt.lockedFor.count();
    connection->Reply(
        429,
        Compact(
            {{"error", Say(language, QT_TRANSLATE_NOOP(
                                         "RemotePage",
                                         "Too many wrong passcodes: pairing is locked for %1 s."))
                           .arg(seconds)},
             {"retryAfterSeconds", double(seconds)}}),
        "Retry-After: " + QByteArray::number(seconds) + "\r\n");
}

void PageServer::HandleUpgrade(HttpConnection* connection) {
    const HttpRequest& request = connection->Request();
    // Upgrades get the same Host and Origin rules as pages and pairing, applied before the socket
    // leaves the HTTP connection.
    if (!IsOwnHost(request.headers.value("host"))) {
        connection->Reply(400,
                          JsonError(QStringLiteral("Open the page by this computer's address.")));
        return;
    }
    // Another site's page may open a WebSocket here; with a leaked token it could steer.
    if (!FromOwnPageOrNoPage(request)) {
        connection->Reply(403, JsonError(QStringLiteral("Only the page itself may connect.")));
        return;
    }
    // The connection's socket goes to m_handover, which was built on m_webSocketServer, and the
    // handshake then ends in AcceptWebSocket.
    m_handover->HandOver(connection->TakeSocket());
}

void PageServer::AcceptWebSocket() {
    while (m_webSocketServer->hasPendingConnections()) {
        QWebSocket* socket = m_webSocketServer->nextPendingConnection();
        // Adopt gives back the TCP socket handed over for this WebSocket, and the connection limit
        // counts devices by that socket.
        QTcpSocket* connection = m_handover->Adopt(socket);
        const QNetworkRequest request = socket->request();
        const QUrlQuery query(request.url());
        const QByteArray token = query.queryItemValue("token", QUrl::FullyDecoded).toLatin1();
        // The session token comes in the URL's query as token=. A wrong path or an unknown token
        // closes the socket with a policy violation before the device is counted.
        if (request.url().path() != "/api/events" || !m_pairing.IsSession(token)) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
            continue;
        }
        // A valid session is still refused once kLargestDeviceCount devices are authenticated.
        if (!m_tcpServer->Limit().Authenticate(connection)) {
            socket->close(QWebSocketProtocol::CloseCodeGoingAway, "too many devices");
            continue;
        }
        // The page names the language it was served in; another client may ask as browsers do.
        const QString named = query.queryItemValue("lang");
        // A lang value the program does not speak, an empty one included, falls back to the
        // handshake's Accept-Language.
        const QString language = m_languages.Speaks(named)
                                     ? named
                                     : m_languages.Choose(request.rawHeader("Accept-Language"));
        socket->setMaxAllowedIncomingMessageSize(quint64(kLargestMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(quint64(kLargestMessageBytes));
        // Ids come from a counter that is only ever incremented, so a departed device's id never
        // names a new one. unsent starts at 0.
        m_devices.insert(socket, {m_nextDevice++, language, 0});
        connect(socket, &QObject::destroyed, this, [this, socket] {
            // remove returns 0 for a socket that Drop already took out, so the count is not
            // announced twice.
            if (m_devices.remove(socket) == 0) return;
            emit DeviceCountChanged(int(m_devices.size()));
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket](qint64 written) {
            const auto device = m_devices.find(socket);
            // Subtracting the bytes already written keeps unsent at what is still queued.
            if (device != m_devices.end()) device->unsent -= written;
        });
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString& message) { ReceiveMessage(socket, message); });
        // A new device gets the latest published state at once instead of waiting for the next
        // change.
        if (!m_latest.isEmpty()) Send(socket, m_latest);
        emit DeviceCountChanged(int(m_devices.size()));
    }
}

void PageServer::ReceiveMessage(QWebSocket* socket, const QString& message) {
    // value() returns a copy, so device stays usable even if Send drops the entry.
    const Device device = m_devices.value(socket);
    const QByteArray json = message.toUtf8();
    // A parse error goes back to this phone only, naming the command if one was read.
    const ParsedCommand parsed = ParseCommand(json);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        Send(socket, ErrorMessage(QString::fromStdString(error->command),
                                  QString::fromStdString(error->message)));
        return;
    }
    const ActionKind kind = std::get<Action>(parsed).kind;
    const QString name = QString::fromUtf8(ActionName(kind));
    if (!PhoneMayAsk(kind)) {
        Send(socket, ErrorMessage(
                         name, Say(device.language,
                                   QT_TRANSLATE_NOOP("RemotePage", "The remote cannot do that."))));
        return;
    }
    // The text is parsed again for its arguments, and the command field is removed because name
    // carries it.
    QJsonObject arguments = QJsonDocument::fromJson(json).object();
    arguments.remove("command");
    // The device is named by its id, so a later Refuse for a device that has gone finds no socket
    // in DeviceOf and does nothing.
    emit CommandArrived(device.id, name, arguments);
}

void PageServer::Publish(const QByteArray& message) {
    // An unchanged message is not sent again, and m_latest is also what each new device receives
    // first.
    if (message == m_latest) return;
    m_latest = message;
    // keys() returns a copy, so Send may drop a slow device from m_devices while this loop runs.
    for (QWebSocket* socket : m_devices.keys()) Send(socket, message);
}

QWebSocket* PageServer::DeviceOf(quint64 id) const {
    // A linear search by id over the connected devices, giving null once the device is gone.
    for (auto device = m_devices.begin(); device != m_devices.end(); ++device) {
        if (device->id == id) return device.key();
    }
    return nullptr;
}

void PageServer::Refuse(quint64 id, const QString& command, const QString& error) {
    QWebSocket* socket = DeviceOf(id);
    if (socket == nullptr) return;
    // The error text is used as an English source and looked up in the device's language; it is
    // sent unchanged when there is no translation.
    const QByteArray source = error.toUtf8();
    Send(socket, ErrorMessage(command, Say(m_devices.value(socket).language, source.constData())));
}

void PageServer::RefuseAll(const QString& command, const QString& error) {
    for (const Device& device : m_devices) Refuse(device.id, command, error);
}

void PageServer::Send(QWebSocket* socket, const QByteArray& message) {
    const auto device = m_devices.find(socket);
    if (device == m_devices.end()) return;
    // A phone that reads nothing must not make the editor hold its events for ever.
    if (device->unsent > kLargestUnsentBytes) {
        Drop(socket);
        socket->abort();
        return;
    }
    // sendTextMessage returns the bytes it queued, and the bytesWritten handler later subtracts
    // them.
    device->unsent += socket->sendTextMessage(QString::fromUtf8(message));
}

void PageServer::Drop(QWebSocket* socket) {
    // The entry is removed first, so a second Drop of the same socket, or its destroyed signal,
    // changes nothing.
    if (m_devices.remove(socket) == 0) return;
    // deleteLater is needed because Drop can run inside the socket's own textMessageReceived
    // handler, through ReceiveMessage and Send.
    socket->deleteLater();
    emit DeviceCountChanged(int(m_devices.size()));
}

void PageServer::DropDevices() {
    for (QWebSocket* socket : m_devices.keys()) {
        // Each socket is closed with the same code and reason a bad token gets, then removed;
        // keys() is a copy, so removing entries during the loop is harmless.
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
        Drop(socket);
    }
}
