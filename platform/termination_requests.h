#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// TerminationRequests
// Turns SIGTERM and SIGHUP (the session ending, `kill`, a closed terminal) into a call of
// `onRequest` from the event loop, so the program can keep what it holds and quit cleanly. The
// signal handler does nothing but write one byte to a socket pair, the one thing it may safely
// do; the event loop reads it. While the object lives it owns both signals (or those given);
// one per process. It works on the thread that made it, whose event loop must run.
class TerminationRequests {
public:
    explicit TerminationRequests(std::function<void()> onRequest,
                                 std::vector<int> handled = {SIGTERM, SIGHUP});
    ~TerminationRequests();
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    void ReadRequests();

    std::function<void()> m_onRequest;
    std::vector<int> m_signals;
    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
