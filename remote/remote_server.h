#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "control/presentation_state.h"

class PageServer;
class Pairing;
class PresentationLink;
class QThread;

// RemoteServer
// The phone page's server on the local network. It lives in the editor, so a paired device
// keeps working from one presentation to the next, and relays to the presentation the editor
// started through the editor's own link to its control channel:
//   GET  /, /remote.css, /remote.js   the page, compiled into the program, in the phone's
//                                     language
//   POST /api/pair                    {"passcode": "042917"} -> {"token": "<64 hex>"}
//   GET  /api/events?token=<token>    a WebSocket: the state at once and on every change (at
//                                     most 10 a second), the steering commands as text messages
// Anything else answers 404; without a session token the events socket is closed at once (1008,
// "unauthorized"). The commands are the control channel's, checked by its parser, less those a
// phone has no business with (ending the presentation, loading a file, switching pause or blank
// over). The state is the channel's, less what a phone has no need of (file paths), plus
// "presenting" and "readingWords", the words from the reading line on. The network side
// (PageServer, which says what it refuses and why) runs on a thread of its own, so that no
// client, however many connections it opens, takes time from the editor's window; this object
// follows the link and builds the state on the editor's thread.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kEventMilliseconds = 100;

    // The words from the reading line on for a state, taken from the editor's text.
    using ReadingWords = std::function<QString(const PresentationState&)>;

    RemoteServer(Pairing& pairing, ReadingWords readingWords, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Listens on `address` (QHostAddress::Any: every network) and `port`; false with the
    // reason in ErrorString() when it cannot.
    bool Listen(const QHostAddress& address, quint16 port);
    QString ErrorString() const { return m_error; }
    quint16 Port() const { return m_port; }

    // Relays to `link` from now on (none: no presentation runs). The link may go at any time.
    void Follow(PresentationLink* link);
    // Closes every device's connection: their sessions have ended (e.g. a new passcode).
    void DropDevices();
    int DeviceCount() const { return m_deviceCount; }

signals:
    // A passcode attempt was refused and pairing is now locked.
    void PairingLocked();
    void DeviceCountChanged(int count);

private:
    void RunOnServerThread(const std::function<void()>& work);
    void StateArrived();
    void SendState();
    void Relay(quint64 device, const QString& command, const QJsonObject& arguments);
    void CountDevices(int count);
    QByteArray StateMessage() const;
    bool Presenting() const;

    ReadingWords m_readingWords;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;  // lives on m_thread, for work run there
    PageServer* m_page = nullptr;  // lives on m_thread
    QPointer<PresentationLink> m_link;
    QTimer m_eventTimer;
    bool m_stateChanged = true;
    int m_deviceCount = 0;
    quint16 m_port = 0;
    QString m_error;
};
