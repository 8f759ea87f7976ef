#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWebSocketServer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

class QWebSocket;

// A private runtime folder for the test's presentations: XDG_RUNTIME_DIR points into a fresh
// folder of mode 0700 while the object lives, so a test never sees a real presentation's file.
class TPrivateRuntimeFolder {
public:
    TPrivateRuntimeFolder();
    ~TPrivateRuntimeFolder();
    TPrivateRuntimeFolder(const TPrivateRuntimeFolder&) = delete;
    TPrivateRuntimeFolder& operator=(const TPrivateRuntimeFolder&) = delete;

private:
    TemporaryFolder m_folder;
    QByteArray m_saved;
    bool m_wasSet;
};

// Writes an announcement file into the control runtime folder, named after `pid`.
void WriteAnnouncement(int64_t pid, const QJsonObject& content);

// TFakePresentation
// The channel of a running presentation as a test needs it: a WebSocket server on 127.0.0.1 that
// takes clients with the right token, sends them the state at once and after every change,
// records their commands and acts on the simple ones (pause, speed, blank, loadScript ...).
class TFakePresentation : public QObject {
    Q_OBJECT

public:
    TFakePresentation();
    ~TFakePresentation() override;

    static constexpr char kToken[] =
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    QString Url() const;
    // Announces this presentation, started with `script`, in the runtime folder as process `pid`.
    void Announce(const QString& script, int64_t pid);

    // Changes state fields and sends the state to every client.
    void SetState(const QJsonObject& fields);
    const QJsonObject& State() const { return m_state; }
    // Closes every connection and takes no more, as a presentation that ended.
    void End();

    // Commands received, in order.
    std::vector<QJsonObject> commands;
    // What loadScript answers: empty takes the script, else this error message.
    QString loadScriptError;
    int clientsTaken = 0;
    int clientsRefused = 0;

private:
    void ClientConnected();
    void CommandReceived(QWebSocket* client, const QString& message);
    void Broadcast();

    QWebSocketServer m_server;
    QList<QWebSocket*> m_clients;
    QJsonObject m_state;
};

// WaitUntil()
// Runs the event loop until `condition` holds; false when it does not within a generous while.
bool WaitUntil(const std::function<bool()>& condition);
