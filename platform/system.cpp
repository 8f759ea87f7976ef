#include "platform/system.h"

#include <sys/resource.h>

#include <csignal>
#include <ctime>

uint64_t TickMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

void RaiseProcessPriority() {
    constexpr int kHighPriority = -10;
    (void)setpriority(PRIO_PROCESS, 0, kHighPriority);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}
