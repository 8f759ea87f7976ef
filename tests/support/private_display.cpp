#include "tests/support/private_display.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "tests/support/child_process.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> command, const posix_spawn_file_actions_t* actions,
            char** environment) {
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environment) != 0) return -1;
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Xvfb writes its display number to the descriptor -displayfd names once it accepts clients.
std::string ReadDisplayNumber(int descriptor) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[32];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, std::size_t(got));
        if (number.find('\n') != std::string::npos) break;
    }
    const auto end = number.find('\n');
    return end == std::string::npos ? std::string() : number.substr(0, end);
}

// Whether a window manager has announced itself on the root window.
bool WindowManagerRuns(const std::string& name) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(name.c_str()),
                                                              XCloseDisplay);
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display.get(), "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), check, 0, 1, False,
                           AnyPropertyType, &type, &format, &count, &remaining, &data) == Success &&
        count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

PrivateDisplay::PrivateDisplay(const Options& options) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    m_server = Spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", options.screen, "-nolisten", "tcp", "-noreset"},
        &actions, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    const std::string number = m_server > 0 ? ReadDisplayNumber(pipeEnds[0]) : std::string();
    close(pipeEnds[0]);
    if (number.empty()) return;
    const std::string name = ":" + number;

    if (options.windowManager) {
        std::vector<std::string> environment{"DISPLAY=" + name};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.push_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        m_windowManager = Spawn({"openbox"}, &quiet, envp.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (m_windowManager <= 0 || !WaitUntil([&] { return WindowManagerRuns(name); }, 30s)) {
            return;
        }
    }
    m_name = name;
}

PrivateDisplay::~PrivateDisplay() {
    Stop(m_windowManager);
    Stop(m_server);
}
