#include "platform/system.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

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

std::vector<std::string>& FilesToRemove() {
    static std::vector<std::string> files;
    return files;
}

void RemoveFilesOfTheProcess() {
    for (const std::string& path : FilesToRemove()) ::unlink(path.c_str());
    FilesToRemove().clear();
}

}  // namespace

void RemoveFileWhenProcessEnds(const std::string& path) {
    static const bool registered = std::atexit(RemoveFilesOfTheProcess) == 0;
    (void)registered;
    FilesToRemove().push_back(path);
}

void EndProcess(int exitCode) {
    RemoveFilesOfTheProcess();
    std::_Exit(exitCode);
}
