/*
 * Appends start-up marks to the file named by the environment. Each line is built in a stack
 * buffer and written with one append, so lines from several processes stay whole.
 * MarkStartupPhaseOnce keeps the phases already marked in a set, under a lock, and passes each new
 * one on.
 */
#include "platform/startup_phases.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string_view>

namespace {

// Read once: the marks of one process all go to the same file, or none.
const char* PhasesFile() {
    static const char* const file = [] {
        const char* name = std::getenv(kStartupPhasesVariable);
        // An empty value counts as unset, like a missing variable.
        return name != nullptr && *name != '\0' ? name : nullptr;
    }();
    return file;
}

}  // namespace

void MarkStartupPhase(const char* phase) {
    const char* file = PhasesFile();
    if (file == nullptr) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[160];
    const int length =
        std::snprintf(line, sizeof line, "%s %ld %lld\n", phase, static_cast<long>(getpid()),
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // A line too long for 160 bytes is dropped rather than written cut short.
    if (length <= 0 || length >= static_cast<int>(sizeof line)) return;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(length));
    ::close(fd);
}

void MarkStartupPhaseOnce(const char* phase) {
    if (PhasesFile() == nullptr) return;
    static std::mutex guard;
    static std::set<std::string_view> marked;
    const std::lock_guard lock(guard);
    // The set keeps views of the caller's text, so `phase` must live as long as the process, as a
    // literal does.
    if (!marked.insert(phase).second) return;
    MarkStartupPhase(phase);
}
