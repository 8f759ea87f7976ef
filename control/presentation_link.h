#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <optional>
#include <string>

#include "control/presentation_state.h"

class QWebSocket;

// How a running presentation announces its control channel (see runtime_folder.h): where it
// listens, the secret a client must show, its process and the script it was started with.
struct PresentationAnnouncement {
    QUrl url;  // "http://127.0.0.1:<port>"
    QByteArray token;
    int64_t pid = 0;
    QString script;
    uint64_t started = 0;  // when that process started: its id alone may be another's by now
};

// ReadPresentationAnnouncement()
// The announcement in the file `path`, or nothing when the file is missing, larger than a few
// KiB, not a JSON object, holds a field of the wrong type, a token that is not 64 hex digits or
// an address other than http on 127.0.0.1: the secret never goes to another machine.
std::optional<PresentationAnnouncement> ReadPresentationAnnouncement(const std::string& path);

// FindPresentationAnnouncement()
// The announcement in `folder` (ending in "/") of the running presentation started with the
// script file `script`: its file is named after its process id, that process is alive, started
// when the file says and runs this program, and its "script" is `script`. A file left by a
// process that is gone, whose id another process has been given since, is ignored.
std::optional<PresentationAnnouncement> FindPresentationAnnouncement(const std::string& folder,
                                                                     const QString& script);

// ParsePresentationState()
// The state in a state message (see StateToJson()); a field that is missing or of another type
// keeps its default.
PresentationState ParsePresentationState(const QJsonObject& message);

// PresentationLink
// One client connection to a running presentation's events. The state arrives with each change;
// commands go out as JSON text messages. Ended() comes once, when the connection closes or
// cannot be made, e.g. because the presentation ended.
class PresentationLink : public QObject {
    Q_OBJECT

public:
    explicit PresentationLink(QObject* parent = nullptr);
    ~PresentationLink() override;

    // Opens the connection to the presentation announced by `announcement`.
    void Open(const PresentationAnnouncement& announcement);
    // Whether the connection is open: commands can go out.
    bool IsOpen() const;
    // The last state received, none before the first.
    const std::optional<PresentationState>& State() const { return m_state; }

    // SendCommand()
    // Sends {"command": name, ...arguments}. Returns an empty string when the message went out,
    // else why not ("The presentation is not connected.").
    QString SendCommand(const QString& name, const QJsonObject& arguments = {});

signals:
    void StateChanged(const PresentationState& state);
    // The presentation refused a command, e.g. a script it could not read.
    void CommandFailed(const QString& command, const QString& error);
    void Ended();

private:
    void MessageReceived(const QString& message);
    void ConnectionGone();

    QWebSocket* m_socket;
    std::optional<PresentationState> m_state;
    bool m_ended = false;
};
