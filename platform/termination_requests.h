#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// TerminationRequests
// Turns SIGTERM and SIGHUP (the session ending, `kill`, a closed terminal) into a call of
// `onRequest` from the event loop, so the program can keep what it holds and quit cleanly. The
// signal handler does nothing but write one byte to a socket pair, the one thing it may safely
// do; the event loop reads it. While the object lives it owns both signals; one per process.
class TerminationRequests {
public:
    explicit TerminationRequests(std::function<void()> onRequest);
    ~TerminationRequests();
    TerminationRequests(const TerminationRequests&) = delete;
    TerminationRequests& operator=(const TerminationRequests&) = delete;

private:
    void ReadRequests();

    std::function<void()> m_onRequest;
    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
