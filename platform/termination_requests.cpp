#include "platform/termination_requests.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// Written only while no handler is installed; read by the handler.
volatile std::sig_atomic_t g_writeEnd = -1;

void NoteRequest(int) {
    const int savedErrno = errno;
    const char byte = 1;
    // The write end does not block: when the socket is full, a request is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TerminationRequests::TerminationRequests(std::function<void()> onRequest, std::vector<int> handled)
    : m_onRequest(std::move(onRequest)), m_signals(std::move(handled)) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0) return;
    m_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadRequests(); });

    struct sigaction action {};
    action.sa_handler = NoteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : m_signals) ::sigaction(signal, &action, nullptr);
}

TerminationRequests::~TerminationRequests() {
    if (m_readEnd < 0) return;
    for (const int signal : m_signals) std::signal(signal, SIG_DFL);
    m_notifier.reset();
    ::close(g_writeEnd);
    g_writeEnd = -1;
    ::close(m_readEnd);
}

// Several signals may have arrived meanwhile; they ask for one thing.
void TerminationRequests::ReadRequests() {
    char bytes[64];
    while (::read(m_readEnd, bytes, sizeof bytes) > 0) {
    }
    m_onRequest();
}
