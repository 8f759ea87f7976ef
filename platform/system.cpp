#include "platform/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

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

namespace {

// The files to remove, each a copy of its path that is never freed: a signal handler may read
// a slot at any moment, so a slot is only ever filled, once.
constexpr std::size_t kMostFilesToRemove = 32;
std::array<std::atomic<const char*>, kMostFilesToRemove> g_filesToRemove{};

void RemoveFilesOfTheProcess() {
    for (std::atomic<const char*>& slot : g_filesToRemove) {
        if (const char* path = slot.load()) ::unlink(path);
    }
}

// A process ends only once each of its threads has run once more, and its window stays until
// then. A thread of low priority (a library's helper at nice 19, in the batch or idle class)
// may wait seconds for a processor on a busy machine: each is given the calling thread's
// priority first, where the process may raise it. Plain system calls only, as a signal handler
// may end the process too.
void RaiseThreadsForTheEnd() {
    const long self = ::syscall(SYS_gettid);
    errno = 0;
    const int priority = ::getpriority(PRIO_PROCESS, static_cast<id_t>(self));
    if (errno != 0) return;
    const int folder = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    alignas(8) char entries[4096];
    for (;;) {
        const ssize_t got = ::getdents64(folder, entries, sizeof entries);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            long thread = 0;
            for (const char* digit = entry->d_name; *digit >= '0' && *digit <= '9'; ++digit) {
                thread = thread * 10 + (*digit - '0');
            }
            if (thread <= 0 || thread == self) continue;
            const sched_param normal{};
            (void)::sched_setscheduler(static_cast<pid_t>(thread), SCHED_OTHER, &normal);
            (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), priority);
        }
    }
    ::close(folder);
}

}  // namespace

void RemoveFileWhenProcessEnds(const std::string& path) {
    static const bool registered = std::atexit(RemoveFilesOfTheProcess) == 0;
    (void)registered;
    const char* copy = ::strdup(path.c_str());
    if (copy == nullptr) return;
    for (std::atomic<const char*>& slot : g_filesToRemove) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy)) return;
    }
    std::free(const_cast<char*>(copy));
}

void EndProcess(int exitCode) {
    RemoveFilesOfTheProcess();
    RaiseThreadsForTheEnd();
    std::_Exit(exitCode);
}

void EndProcessFromSignalHandler(int exitCode) {
    RemoveFilesOfTheProcess();
    RaiseThreadsForTheEnd();
    ::_exit(exitCode);
}
