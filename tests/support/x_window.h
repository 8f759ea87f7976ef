#pragma once

#include <string>

// AskWindowToClose()
// Sends an X window (its decimal id, as xdotool prints it) the WM_DELETE_WINDOW message, as a
// window manager does when the user closes the window. False when the display or the window
// cannot be reached.
bool AskWindowToClose(const std::string& window);
