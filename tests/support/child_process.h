#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A program started by a test, killed when the object goes unless it ended before.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool IsRunning();
    // The exit code once the process has ended within `timeout`; nullopt if it still runs or
    // was ended by a signal.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// Runs a command (found on PATH, each word passed as it stands) to its end and returns what it
// printed on standard output; `exitCode` receives its exit code, -1 when it could not run or
// was ended by a signal.
std::string RunCommand(const std::vector<std::string>& command, int* exitCode = nullptr);

// Polls `condition` every 50 ms until it holds or `timeout` passes; returns its last result.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// X windows that are mapped and whose name matches `pattern` (a regular expression).
std::vector<std::string> VisibleWindows(const std::string& pattern);

struct WindowGeometry {
    int width = 0;
    int height = 0;
};

// The size of an X window, as xdotool reports it; zero when it cannot be read.
WindowGeometry WindowSize(const std::string& window);
