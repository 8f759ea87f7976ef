#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop.h"

// TDesktopActions
// What the editor asks of the desktop without waiting for it: starting a program and opening
// a web address. Each returns false when it could not be done. Tests replace them so that no
// real process or browser starts.
struct TDesktopActions {
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>
        launch = LaunchDetached;
    std::function<bool(const std::string& address)> openAddress = OpenWithDesktop;
};
