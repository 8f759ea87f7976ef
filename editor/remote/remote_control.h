#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

#include "remote/remote_options.h"
#include "remote/remote_server.h"

class Pairing;
class PresentationLink;
class RemotePanel;
class QWidget;

// RemoteControl
// The editor's side of remote control from a phone: it turns the page's server on and off as
// the options say, keeps the pairing for as long as remote control stays on (across
// presentations), hands the server the presentation this editor started and keeps the Remote
// window up to date. Switching remote control on makes a new passcode and opens the window.
//
// For tests only: when LUMACUE_REMOTE_PASSCODE_FILE names a file, each new passcode is written
// there (created with mode 0600, no symbolic link followed). Without it the passcode is only
// ever shown in the window.
class RemoteControl : public QObject {
    Q_OBJECT
public:
    RemoteControl(QWidget& window, RemoteServer::ReadingWords readingWords);
    ~RemoteControl() override;

    // From now on the options count: this process is the editor, not a presentation of its own.
    void Enable();
    // Reads the saved options and serves, stops or moves the server to match (once enabled).
    void ApplyOptions();
    // The presentation to relay to from now on; none while this editor's presentation is not
    // connected.
    void Follow(PresentationLink* link);
    // Opens the Remote window, or brings it to the front.
    void ShowPanel();
    // A new passcode; every paired device must pair again.
    void RenewPasscode();

    bool IsServing() const { return m_server != nullptr; }
    QString Passcode() const;
    quint16 Port() const;
    RemotePanel* Panel() const;

private:
    void Serve();
    void StopServing();
    void UpdatePanel();
    void PasscodeChanged();

    QWidget& m_window;
    RemoteServer::ReadingWords m_readingWords;
    bool m_enabled = false;
    RemoteOptions m_options;  // as applied
    std::unique_ptr<Pairing> m_pairing;
    RemoteServer* m_server = nullptr;
    QString m_error;
    QPointer<PresentationLink> m_link;
    QPointer<RemotePanel> m_panel;
    // Ticks while pairing is locked, so the note counts down and goes when the lock ends.
    QTimer m_lockWatch;
};
