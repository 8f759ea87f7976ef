#include "platform/system.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>

uint64_t TickMilliseconds() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void RaiseProcessPriority() {
    constexpr int kHighPriority = -10;
    (void)setpriority(PRIO_PROCESS, 0, kHighPriority);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
