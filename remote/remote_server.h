#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "control/connection_limit.h"
#include "control/presentation_state.h"

class HttpConnection;
class Pairing;
class PresentationLink;
class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;
class WebSocketHandover;

// RemoteServer
// The phone page's server on the local network. It lives in the editor, so a paired device
// keeps working from one presentation to the next, and relays to the presentation the editor
// started through the editor's own link to its control channel:
//   GET  /, /remote.css, /remote.js   the page, compiled into the program
//   POST /api/pair                    {"passcode": "042917"} -> {"token": "<64 hex>"}
//   GET  /api/events?token=<token>    a WebSocket: the state at once and on every change (at
//                                     most 10 a second), the steering commands as text messages
// Anything else answers 404; without a session token the events socket is closed at once (1008,
// "unauthorized"). The commands are the control channel's, checked by its parser, less those a
// phone has no business with (ending the presentation, loading a file). The state is the
// channel's, less what a phone has no need of (file paths), plus "presenting" and
// "readingWords", the words at the reading line. Hostile clients are expected, as on the control
// channel: bounded requests and messages, a limit on connections, slow readers dropped.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kLargestConnectionCount = 32;
    static constexpr int kRequestSeconds = 10;
    static constexpr int kEventMilliseconds = 100;
    static constexpr qint64 kLargestUnsentBytes = 1 << 20;
    static constexpr qsizetype kLargestMessageBytes = 4 * 1024;

    // The words at the reading line for a state, taken from the editor's text.
    using ReadingWords = std::function<QString(const PresentationState&)>;

    RemoteServer(Pairing& pairing, ReadingWords readingWords, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on `address` (QHostAddress::Any: every network) and `port`; false with the
    // reason in ErrorString() when it cannot.
    bool Listen(const QHostAddress& address, quint16 port);
    QString ErrorString() const;
    quint16 Port() const;

    // Relays to `link` from now on (none: no presentation runs). The link may go at any time.
    void Follow(PresentationLink* link);
    // Closes every device's connection: their sessions have ended (e.g. a new passcode).
    void DropDevices();
    int DeviceCount() const { return int(m_clients.size()); }

signals:
    // A passcode attempt was refused and pairing is now locked.
    void PairingLocked();
    void DeviceCountChanged(int count);

private:
    void AcceptConnections();
    void HandleRequest(HttpConnection* connection);
    void HandlePair(HttpConnection* connection);
    void HandleUpgrade(QTcpSocket* socket);
    void AcceptWebSocket();
    void ReceiveMessage(QWebSocket* socket, const QString& message);
    void StateArrived();
    void SendEvents();
    void Send(QWebSocket* socket, const QByteArray& message);
    void Drop(QWebSocket* socket);
    QByteArray StateMessage() const;
    bool Presenting() const;

    Pairing& m_pairing;
    ReadingWords m_readingWords;
    QTcpServer* m_tcpServer;
    QWebSocketServer* m_webSocketServer;
    WebSocketHandover* m_handover;
    QPointer<PresentationLink> m_link;
    QList<QWebSocket*> m_clients;
    QHash<QWebSocket*, qint64> m_unsent;
    QTimer m_eventTimer;
    QByteArray m_lastSent;
    bool m_stateChanged = false;
    ConnectionLimit m_connectionLimit{kLargestConnectionCount};
};
