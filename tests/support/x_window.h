#pragma once

#include <chrono>
#include <optional>
#include <string>

// AskWindowToClose()
// Sends an X window (its decimal id, as xdotool prints it) the WM_DELETE_WINDOW message, as a
// window manager does when the user closes the window. False when the display or the window
// cannot be reached.
bool AskWindowToClose(const std::string& window);

// PingWindow()
// Sends an X window the window manager's ping (_NET_WM_PING) and waits up to `patience` for the
// answer, which a program sends only from its event loop. Returns how long the answer took, or
// nullopt when none came in time (or the display could not be reached).
std::optional<std::chrono::milliseconds> PingWindow(const std::string& window,
                                                    std::chrono::milliseconds patience);
