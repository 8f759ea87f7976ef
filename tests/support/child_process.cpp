/*
 * Runs and watches child processes for black-box tests. ChildProcess starts a program by path with
 * the current environment plus overrides and notes its exit through non-blocking waitpid calls.
 * When it is destroyed, a child still running is killed and reaped. RunCommand finds a program on
 * PATH, returns what it writes to standard output and discards its errors. WaitUntil polls a
 * condition every 50 ms until a deadline. VisibleWindows and WindowSize read window ids and sizes
 * from xdotool's output.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment) {
    std::vector<std::string> argumentStrings{program};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The argv pointers point into argumentStrings, which must stay alive until posix_spawn has
    // returned.
    for (auto& argument : argumentStrings) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    // Starts from this process's environment; entries in `environment` then replace same-named
    // ones.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) merged[name] = value;
    std::vector<std::string> environmentStrings;
    for (const auto& [name, value] : merged) environmentStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : environmentStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    // posix_spawn does not search PATH. On failure, m_pid -1 with m_ended set makes IsRunning
    // false, so the destructor does nothing.
    if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        m_pid = -1;
        m_ended = true;
    }
}

ChildProcess::~ChildProcess() {
    if (IsRunning()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
    }
}

bool ChildProcess::IsRunning() {
    if (m_ended) return false;
    // The child is reaped at most once, and its status stays in m_status for WaitForExit.
    if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
    return !m_ended;
}

bool ChildProcess::Signal(int signal) {
    return IsRunning() && kill(m_pid, signal) == 0;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    WaitUntil([this] { return !IsRunning(); }, timeout);
    // nullopt on timeout, on a failed spawn, or when the child ended by a signal.
    if (!m_ended || m_pid < 0 || !WIFEXITED(m_status)) return std::nullopt;
    return WEXITSTATUS(m_status);
}

std::string RunCommand(const std::vector<std::string>& command, int* exitCode) {
    if (exitCode != nullptr) *exitCode = -1;
    std::string output;
    if (command.empty()) return output;
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of the child except the write end duplicated onto its
    // stdout.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close, or read would never see end of file after the child
    // exits.
    close(pipeEnds[1]);
    if (spawned == 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            output.append(buffer, std::size_t(got));
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) return output;
    int status = 0;
    // Retries while waitpid is interrupted by a signal.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (exitCode != nullptr && WIFEXITED(status)) *exitCode = WEXITSTATUS(status);
    return output;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // One last check at the deadline, so a condition met while sleeping still counts.
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::vector<std::string> VisibleWindows(const std::string& pattern) {
    std::istringstream ids(RunCommand({"xdotool", "search", "--onlyvisible", "--name", pattern}));
    std::vector<std::string> windows;
    for (std::string id; std::getline(ids, id);) {
        if (!id.empty()) windows.push_back(id);
    }
    return windows;
}

WindowGeometry WindowSize(const std::string& window) {
    const std::string report = RunCommand({"xdotool", "getwindowgeometry", window});
    WindowGeometry geometry;
    const auto at = report.find("Geometry: ");
    if (at != std::string::npos) {
        // Reads a line such as "Geometry: 800x600"; without it, width and height keep their
        // defaults.
        std::sscanf(report.c_str() + at, "Geometry: %dx%d", &geometry.width, &geometry.height);
    }
    return geometry;
}
