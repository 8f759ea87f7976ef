#include "tests/support/x_window.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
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

std::optional<std::chrono::milliseconds> PingWindow(const std::string& window,
                                                    std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display == nullptr) return std::nullopt;
    const Window target = std::strtoul(window.c_str(), nullptr, 10);
    if (target == 0) return std::nullopt;
    const Window root = DefaultRootWindow(display.get());
    // The answer goes to the root window, to the window manager and to whoever listens there
    // for the root window's own news (Qt sends it so).
    XSelectInput(display.get(), root, StructureNotifyMask);
    const Atom ping = XInternAtom(display.get(), "_NET_WM_PING", False);
    static long stamp = 1000;
    const long thisStamp = ++stamp;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = thisStamp;
    event.xclient.data.l[2] = long(target);
    const auto sent = Clock::now();
    if (XSendEvent(display.get(), target, False, NoEventMask, &event) == 0) return std::nullopt;
    XFlush(display.get());

    const auto deadline = sent + patience;
    while (Clock::now() < deadline) {
        while (XPending(display.get()) > 0) {
            XEvent answer;
            XNextEvent(display.get(), &answer);
            if (answer.type == ClientMessage && answer.xclient.window == root &&
                answer.xclient.data.l[0] == long(ping) && answer.xclient.data.l[1] == thisStamp) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
            }
        }
        pollfd connection{ConnectionNumber(display.get()), POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(&connection, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    }
    return std::nullopt;
}
