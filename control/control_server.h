#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/control_hub.h"

class GuardedTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class WebSocketHandover;
class HttpConnection;

// ControlServer
// The control channel's HTTP and WebSocket endpoint on 127.0.0.1, on a port the system chooses:
//   GET  /api/state     the presentation's state
//   POST /api/command   a command; the reply is the state once the frame loop carried it out,
//                       for loadScript 202 at once with the scriptRevision to watch
//   GET  /api/events    a WebSocket: the state at once and on every change (at most 10 a
//                       second), commands as text messages
// Every request needs the token (Authorization: Bearer, or ?token= for the WebSocket). It is
// for the programs of the user who runs the presentation, never for web pages: connections
// from another user's processes are closed before anything is read, and a request or WebSocket
// handshake that carries a browser's Origin is refused (403). Hostile clients are expected:
// requests and messages beyond 64 KiB are refused without being read whole, a request's head
// must arrive within kHeadMilliseconds and is refused at once (401) without the token, its body
// within kRequestSeconds, connections that have not shown the token cannot fill the places of
// those that have (ConnectionLimit), and a client that does not read its events is dropped
// before they pile up. It lives on the thread it was made on, whose event loop must run; the
// frame loop is only ever reached through the hub.
class ControlServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kLargestConnectionCount = 64;  // that showed the token
    static constexpr int kLargestWaitingCount = 32;     // that have not yet
    static constexpr int kHeadMilliseconds = 2000;
    static constexpr int kRequestSeconds = 10;
    static constexpr int kReplyMilliseconds = 1000;  // for the frame loop to take a command
    static constexpr int kEventMilliseconds = 100;   // between two state messages
    static constexpr qint64 kLargestUnsentBytes = 1 << 20;

    // Reads and parses a script for loadScript; throws with a message for the client.
    using ScriptLoader = std::function<LoadedScript(const std::string& path)>;

    ControlServer(std::shared_ptr<ControlHub> hub, QByteArray token, ScriptLoader loader);
    ~ControlServer() override;

    // Listen() starts listening on 127.0.0.1; false when it cannot. Port() is then the port.
    bool Listen();
    quint16 Port() const;

private:
    struct Waiting {
        QPointer<QObject> client;  // an HttpConnection or a QWebSocket
        QString command;
        bool webSocket = false;
    };

    void AcceptConnections();
    void HandleHead(HttpConnection* connection);
    void HandleRequest(HttpConnection* connection);
    void HandleUpgrade(HttpConnection* connection);
    bool Authorized(const QByteArray& authorization, const QByteArray& queryToken) const;
    void AcceptWebSocket();
    void ReceiveMessage(QWebSocket* socket, const QString& message);
    void SendEvents();
    void Send(QWebSocket* socket, const QByteArray& message);
    void ReceiveOutcomes(const std::vector<CommandOutcome>& outcomes);
    void SubmitCommand(QObject* client, bool webSocket, const QByteArray& json);
    void SubmitScript(QObject* client, bool webSocket, QueuedCommand command);
    void Answer(const Waiting& waiting, const std::optional<std::string>& error);
    void Fail(QObject* client, bool webSocket, int status, const QString& command,
              const std::string& message);
    void ExpireWaiting(uint64_t id);

    std::shared_ptr<ControlHub> m_hub;
    QByteArray m_token;
    ScriptLoader m_loader;
    GuardedTcpServer* m_tcpServer;
    QWebSocketServer* m_webSocketServer;
    WebSocketHandover* m_handover;
    QList<QWebSocket*> m_clients;
    QHash<QWebSocket*, qint64> m_unsent;
    QTimer m_eventTimer;
    std::optional<PresentationState> m_lastSent;
    QHash<uint64_t, Waiting> m_waiting;
    uint64_t m_nextId = 1;
    int64_t m_scriptsSubmitted = 0;  // loadScript commands the frame loop was given
};
