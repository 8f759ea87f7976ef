/*
 * Turns the saved remote options into a running RemoteServer or none. ApplyOptions compares them
 * with the set last applied: switching off deletes the server and the pairing, switching on makes
 * a pairing and listens, and a changed address or port restarts the server but keeps the passcode.
 * When listening fails, Serve leaves no server and a message instead. UpdatePanel folds options,
 * message, server and pairing into one RemotePanelView, and the one-second timer repeats that
 * while pairing is locked. Enable must come first, since ApplyOptions does nothing before it.
 */
#include "editor/remote/remote_control.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "control/presentation_link.h"
#include "editor/remote/remote_panel.h"
#include "remote/page_addresses.h"
#include "remote/pairing.h"

namespace {

constexpr char kPasscodeFileVariable[] = "LUMACUE_REMOTE_PASSCODE_FILE";

// The test hook: the passcode, readable only by this user.
void WritePasscodeFile(const QString& passcode) {
    const QByteArray path = qgetenv(kPasscodeFileVariable);
    if (path.isEmpty()) return;
    // O_NOFOLLOW refuses a symbolic link at the path; the mode only applies to a newly created
    // file, so fchmod sets it on an existing one too, and nothing is written unless that succeeds.
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (file < 0) return;
    const QByteArray text = passcode.toLatin1() + '\n';
    if (::fchmod(file, S_IRUSR | S_IWUSR) == 0) {
        [[maybe_unused]] const ssize_t written = ::write(file, text.constData(), text.size());
    }
    ::close(file);
}

// Whether listening on `port` fails because something else listens there: the server's own
// error does not tell a taken port from, say, an address this computer no longer has.
bool PortTaken(const QHostAddress& address, quint16 port) {
    // A second listener on the same address and port; it closes when it leaves scope.
    QTcpServer probe;
    return !probe.listen(address, port) &&
           probe.serverError() == QAbstractSocket::AddressInUseError;
}

}  // namespace

RemoteControl::RemoteControl(QWidget& window, RemoteServer::ReadingWords readingWords)
    : QObject(&window), m_window(window), m_readingWords(std::move(readingWords)) {
    m_lockWatch.setInterval(1000);
    connect(&m_lockWatch, &QTimer::timeout, this, &RemoteControl::UpdatePanel);
}

RemoteControl::~RemoteControl() {
    delete m_server;
}

void RemoteControl::Enable() {
    m_enabled = true;
    ApplyOptions();
}

void RemoteControl::ApplyOptions() {
    if (!m_enabled) return;
    const RemoteOptions options = LoadRemoteOptions();
    // Read before m_options is replaced, so it tells a switch-on from a move of a server already
    // on.
    const bool wasOn = m_options.enabled;
    // Identical options usually mean nothing to do, but not when remote control is on, no server
    // runs and an error is recorded: then an unchanged set retries listening.
    if (options == m_options && (m_server != nullptr || m_error.isEmpty() || !options.enabled)) {
        return;
    }
    m_options = options;
    if (!options.enabled) {
        StopServing();
        m_pairing.reset();
    } else {
        // A new passcode each time remote control is switched on; a moved server keeps it.
        if (!wasOn || !m_pairing) {
            m_pairing = std::make_unique<Pairing>();
            PasscodeChanged();
        }
        // The old server goes before the new one listens, so moving within one port does not fail
        // against itself.
        StopServing();
        Serve();
    }
    UpdatePanel();
    if (options.enabled && !wasOn) ShowPanel();
}

void RemoteControl::Serve() {
    m_server = new RemoteServer(*m_pairing, m_readingWords, this);
    const QHostAddress address = ListenAddress(m_options.address);
    // On failure the server is deleted at once and m_error stays set, which ApplyOptions uses to
    // allow a retry.
    if (!m_server->Listen(address, m_options.port)) {
        m_error = m_options.address.isEmpty()
                      ? tr("Remote control could not listen on port %1: %2")
                            .arg(m_options.port)
                            .arg(m_server->ErrorString())
                      : tr("Remote control could not listen on port %1 of %2: %3")
                            .arg(m_options.port)
                            .arg(m_options.address, m_server->ErrorString());
        // Probed only after the failure, to add advice the server's own message lacks.
        if (PortTaken(address, m_options.port)) {
            m_error += '\n' + tr("Another program uses this port: pick another port in "
                                 "Presentation options (Ctrl+,).");
        }
        delete m_server;
        m_server = nullptr;
        return;
    }
    m_error.clear();
    // A lock starts the one-second watch and brings the window forward, so its note counts down in
    // view.
    connect(m_server, &RemoteServer::PairingLocked, this, [this] {
        m_lockWatch.start();
        UpdatePanel();
        ShowPanel();
    });
    connect(m_server, &RemoteServer::DeviceCountChanged, this, &RemoteControl::UpdatePanel);
    // The link may be null here; Follow passes a later one on.
    m_server->Follow(m_link);
}

void RemoteControl::StopServing() {
    delete m_server;
    m_server = nullptr;
    m_error.clear();
}

void RemoteControl::Follow(PresentationLink* link) {
    m_link = link;
    if (m_server != nullptr) m_server->Follow(link);
}

void RemoteControl::RenewPasscode() {
    if (!m_pairing) return;
    m_pairing->Renew();
    // Renewing alone leaves devices paired with the old passcode, so they are dropped.
    if (m_server != nullptr) m_server->DropDevices();
    m_lockWatch.stop();
    PasscodeChanged();
    UpdatePanel();
}

QString RemoteControl::Passcode() const {
    return m_pairing ? m_pairing->Passcode() : QString();
}

quint16 RemoteControl::Port() const {
    return m_server != nullptr ? m_server->Port() : 0;
}

void RemoteControl::PasscodeChanged() {
    WritePasscodeFile(m_pairing->Passcode());
}

void RemoteControl::ShowPanel() {
    if (m_panel == nullptr) {
        m_panel = new RemotePanel(&m_window);
        m_panel->setWindowFlag(Qt::Tool);
        connect(m_panel, &RemotePanel::RenewRequested, this, &RemoteControl::RenewPasscode);
        UpdatePanel();
    }
    m_panel->show();
    m_panel->raise();
}

void RemoteControl::UpdatePanel() {
    RemotePanelView view;
    view.on = m_options.enabled;
    view.error = m_error;
    view.onlyThisComputer = ListenAddress(m_options.address).isLoopback();
    if (m_server != nullptr) {
        view.addresses = PageAddresses(m_options.address, m_server->Port());
        view.devices = m_server->DeviceCount();
    }
    if (m_pairing) {
        view.passcode = m_pairing->Passcode();
        view.lockedFor = m_pairing->LockedFor();
    }
    // The watch is started only by the lock signal and stops here once LockedFor reports no lock.
    if (!view.lockedFor) m_lockWatch.stop();
    if (m_panel != nullptr) m_panel->Show(view);
}

RemotePanel* RemoteControl::Panel() const {
    return m_panel;
}
