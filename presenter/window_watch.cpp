#include "presenter/window_watch.h"

#include <poll.h>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/system.h"

// X11 headers last: their macros clash with names in other headers.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Xlib calls this when a connection to the X server breaks. The presenter did not end the
// presentation; whoever started it learns so from the exit code.
int OnConnectionLost(Display*) {
    std::fprintf(
        stderr, "%s\n",
        qPrintable(QCoreApplication::translate(
            "Presenter",
            "Lumacue Pro: the connection to the X display broke; the presentation ended.")));
    EndProcess(1);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// True when the X server has closed the connection on `fd` (xkill, the server going down): the
// window then goes with it, and that is no end the presenter chose.
bool ClosedByServer(int fd) {
    pollfd watched{fd, POLLRDHUP, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP)) != 0;
}

bool IsEscape(XKeyEvent& key) {
    return XLookupKeysym(&key, 0) == XK_Escape;
}

[[noreturn]] void Watch(Display* display, Window window, WatchedKeys keys, int presentationFd) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
            if (ClosedByServer(presentationFd)) OnConnectionLost(nullptr);
            EndProcess(0);
        }
        if (event.type == KeyPress && keys == WatchedKeys::kEscape && IsEscape(event.xkey)) {
            EndProcess(0);
        }
    }
}

}  // namespace

bool WatchPresentationWindow(WatchedKeys keys) {
    Display* glutDisplay = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (glutDisplay == nullptr || window == 0) return false;
    XSetIOErrorHandler(OnConnectionLost);
    // The window must exist on the server before another connection can ask for its events.
    XSync(glutDisplay, False);
    Display* display = XOpenDisplay(DisplayString(glutDisplay));
    if (display == nullptr) return false;
    // Key presses go to every client that asks for them, so GLUT still gets each key; the
    // structure events bring DestroyNotify.
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    // A window destroyed before the request above sends no DestroyNotify: look once.
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSetErrorHandler(previous);
    if (!exists) EndProcess(0);
    std::thread(Watch, display, static_cast<Window>(window), keys, ConnectionNumber(glutDisplay))
        .detach();
    return true;
}
