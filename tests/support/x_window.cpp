#include "tests/support/x_window.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>

bool AskWindowToClose(const std::string& window) {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display == nullptr) return false;
    const Window target = std::strtoul(window.c_str(), nullptr, 10);
    if (target == 0) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display.get(), target, False, NoEventMask, &event) != 0;
    XSync(display.get(), False);
    return sent;
}
