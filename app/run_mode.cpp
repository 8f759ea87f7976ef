#include "app/run_mode.h"

StartupRequest ChooseRunMode(const std::vector<std::string>& arguments) {
    StartupRequest request;
    if (arguments.size() > 2 && arguments[2] == "/A") {
        request.presentScript = true;
        request.scriptPath = arguments[1];
    }
    return request;
}
