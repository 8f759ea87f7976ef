#pragma once

#include <sys/types.h>

#include <string>

// PrivateDisplay
// A fresh X server of the test's own (Xvfb), optionally with the openbox window manager on it,
// stopped when the object goes. For tests that need a new server for each case or a screen of
// another size than scripts/with-display.sh gives.
class PrivateDisplay {
public:
    struct Options {
        std::string screen = "1920x1080x24";  // Xvfb's -screen 0 argument
        bool windowManager = false;           // runs openbox and waits until it manages
    };

    explicit PrivateDisplay(const Options& options);
    PrivateDisplay() : PrivateDisplay(Options{}) {}
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N"; empty when the server (or the window manager asked for) did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    std::string m_name;
};
