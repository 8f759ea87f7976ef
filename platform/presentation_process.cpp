/*
 * Finds a running presentation of a script through /proc and asks it with SIGUSR1 to come to the
 * front. The receiving process's handler only sets a flag, which TakeFrontRequest reads and
 * clears.
 */
#include "platform/presentation_process.h"

#include <signal.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

volatile std::sig_atomic_t s_frontRequested = 0;

void OnFrontRequest(int) {
    s_frontRequested = 1;
}

// Arguments are split at the NUL that ends each one. The list is empty when the process has gone
// or its file cannot be read.
std::vector<std::string> CommandLineOf(const std::string& pid) {
    std::ifstream file("/proc/" + pid + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

}  // namespace

int64_t FindPresentation(const std::string& program, const std::string& scriptPath) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> arguments = CommandLineOf(pid);
        // A match needs the script as the first argument and "/A" as the second.
        if (arguments.size() < 3 || arguments[1] != scriptPath || arguments[2] != "/A") continue;
        std::error_code same;
        // Compares the process's exe link with `program`; a process that cannot be inspected sets
        // `same` and is passed over.
        if (std::filesystem::equivalent(entry.path() / "exe", program, same)) {
            return std::stoll(pid);
        }
    }
    return 0;
}

void AskPresentationToFront(int64_t pid) {
    if (pid > 0) kill(pid_t(pid), SIGUSR1);
}

void AcceptFrontRequests() {
    struct sigaction action {};
    action.sa_handler = OnFrontRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

bool TakeFrontRequest() {
    if (s_frontRequested == 0) return false;
    s_frontRequested = 0;
    return true;
}
