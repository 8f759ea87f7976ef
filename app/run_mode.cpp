#include "app/run_mode.h"

#include <QCoreApplication>

StartupRequest ChooseRunMode(const std::vector<std::string>& arguments) {
    StartupRequest request;
    if (arguments.size() > 2 && arguments[2] == "/A") {
        request.presentScript = true;
        request.scriptPath = arguments[1];
    }
    return request;
}

std::string MissingDisplayMessage(const std::function<const char*(const char*)>& environment) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0') return {};
    }
    return QCoreApplication::translate(
               "RunMode",
               "Lumacue Pro needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.")
        .toStdString();
}
