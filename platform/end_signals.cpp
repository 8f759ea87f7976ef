#include "platform/end_signals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <csignal>

#include "platform/system.h"

namespace {

std::atomic<bool> g_endSignalled{false};
timer_t g_fallbackTimer{};
itimerspec g_fallbackDelay{};

// Runs in a signal handler: only async-signal-safe calls. The timer is armed by the first
// signal alone, so a stream of signals cannot keep putting the fallback off.
void NoteEndSignal(int) {
    if (g_endSignalled.exchange(true)) return;
    ::timer_settime(g_fallbackTimer, 0, &g_fallbackDelay, nullptr);
}

void EndAfterFallback(int) {
    EndProcessFromSignalHandler(0);
}

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchEndSignals(std::chrono::milliseconds fallback) {
    static bool caught = false;
    if (caught) return;
    caught = true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(fallback);
    g_fallbackDelay.it_value.tv_sec = seconds.count();
    g_fallbackDelay.it_value.tv_nsec =
        std::chrono::duration_cast<std::chrono::nanoseconds>(fallback - seconds).count();
    // SIGALRM is this timer's alone: the program sets no other.
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (::timer_create(CLOCK_MONOTONIC, &event, &g_fallbackTimer) == 0) {
        Handle(SIGALRM, EndAfterFallback);
    }
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) Handle(signal, NoteEndSignal);
}

bool EndSignalled() {
    return g_endSignalled.load(std::memory_order_relaxed);
}
