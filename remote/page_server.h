#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "control/action.h"
#include "remote/page_language.h"

class GuardedTcpServer;
class HttpConnection;
class Pairing;
class QWebSocket;
class QWebSocketServer;
class WebSocketHandover;

// PhoneMayAsk()
// Whether a phone may give the command: steering, never ending the presentation, loading a file
// or switching pause or blank over (two phones pressing Play at once both mean "run").
//   PhoneMayAsk(ActionKind::kResume) == true, PhoneMayAsk(ActionKind::kTogglePause) == false
bool PhoneMayAsk(ActionKind kind);

// PageServer
// The network side of the phone page, on a thread of its own (RemoteServer makes it and relays
// for it): the page's files, pairing and the devices' WebSockets. It checks what a device sends
// against the control channel's parser and the commands a phone may give, and hands the rest to
// the relay (CommandArrived); it sends the devices the state messages it is given.
//   - Only requests addressed to this computer (Host) are answered; pairing takes only
//     application/json and only from the page's own origin, and a WebSocket handshake whose
//     Origin is not the page's own is refused (403), so another site open in the phone's browser
//     can neither lock pairing nor steer with a leaked token.
//   - Strangers give way first (ConnectionLimit): a head must arrive within kHeadMilliseconds,
//     one address may keep only a few connections waiting, and paired devices have places of
//     their own.
// The page and the server's errors speak the phone's language (Accept-Language).
class PageServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kLargestDeviceCount = 32;
    static constexpr int kLargestWaitingCount = 32;
    static constexpr int kLargestWaitingPerAddress = 8;
    static constexpr int kHeadMilliseconds = 3000;
    static constexpr int kRequestSeconds = 10;
    static constexpr qint64 kLargestUnsentBytes = 1 << 20;
    static constexpr qsizetype kLargestMessageBytes = 4 * 1024;

    explicit PageServer(Pairing& pairing, QObject* parent = nullptr);
    ~PageServer() override;

    bool Listen(const QHostAddress& address, quint16 port);
    QString ErrorString() const;
    quint16 Port() const;

    // Sends `message` (a state) to every device, and to each one that connects from now on.
    void Publish(const QByteArray& message);
    // Tells one device that its command failed: `error` is the page's text to say, in English
    // as marked for translation, said in the device's language when there is a translation.
    void Refuse(quint64 device, const QString& command, const QString& error);
    // The same for every device.
    void RefuseAll(const QString& command, const QString& error);
    // Closes every device's connection: their sessions have ended.
    void DropDevices();

signals:
    // A device asks for a steering command, checked (a phone may give it, its arguments valid).
    void CommandArrived(quint64 device, const QString& command, const QJsonObject& arguments);
    // A passcode attempt was refused and pairing is now locked.
    void PairingLocked();
    void DeviceCountChanged(int count);

private:
    struct Device {
        quint64 id = 0;
        QString language;
        qint64 unsent = 0;
    };

    void AcceptConnections();
    void HandleHead(HttpConnection* connection);
    void HandleRequest(HttpConnection* connection);
    void HandleUpgrade(HttpConnection* connection);
    void ServePage(HttpConnection* connection, const QString& language);
    void HandlePair(HttpConnection* connection);
    void AcceptWebSocket();
    void ReceiveMessage(QWebSocket* socket, const QString& message);
    void Send(QWebSocket* socket, const QByteArray& message);
    void Drop(QWebSocket* socket);
    QWebSocket* DeviceOf(quint64 id) const;
    QString Say(const QString& language, const char* text);
    QString LanguageOf(const HttpConnection* connection);

    Pairing& m_pairing;
    PageLanguages m_languages;
    GuardedTcpServer* m_tcpServer;
    QWebSocketServer* m_webSocketServer;
    WebSocketHandover* m_handover;
    QHash<QWebSocket*, Device> m_devices;
    quint64 m_nextDevice = 1;
    QByteArray m_latest;
};
