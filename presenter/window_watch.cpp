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

// The watch's own connection, whose errors are its own business (a window that went between a
// look and a request); every other connection's errors go on to the handler from before.
Display* s_watchDisplay = nullptr;
XErrorHandler s_otherErrors = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (display == s_watchDisplay || s_otherErrors == nullptr) return 0;
    return s_otherErrors(display, error);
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

// Whether a FocusOut means the keyboard left the window itself, not a move among windows inside
// it or above it, or the pointer's window.
bool LeftTheWindow(const XFocusChangeEvent& out) {
    return out.detail != NotifyInferior && out.detail != NotifyVirtual &&
           out.detail != NotifyNonlinearVirtual && out.detail != NotifyPointer;
}

// The keyboard left on no window (none, the pointer's window, the root window) goes nowhere a
// presenter means: a window of the start going, or a program giving up the focus, left it there.
// A window of another program keeps it: the user gave it the focus.
bool KeyboardOnNoWindow(Display* display) {
    Window holder = None;
    int revertTo = 0;
    XGetInputFocus(display, &holder, &revertTo);
    return holder == None || holder == PointerRoot || holder == DefaultRootWindow(display);
}

bool ShownOnScreen(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The window takes the keyboard back when it was left on no window, as long as it is shown.
void TakeBackKeyboard(Display* display, Window window) {
    if (!KeyboardOnNoWindow(display) || !ShownOnScreen(display, window)) return;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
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
        if (event.type == FocusOut && event.xfocus.window == window &&
            LeftTheWindow(event.xfocus)) {
            TakeBackKeyboard(display, window);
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
    // structure events bring DestroyNotify, the focus events each loss of the keyboard.
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask | FocusChangeMask);
    // A window destroyed before the request above sends no DestroyNotify: look once.
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSetErrorHandler(previous);
    if (!exists) EndProcess(0);
    s_watchDisplay = display;
    s_otherErrors = XSetErrorHandler(OnXError);
    std::thread(Watch, display, static_cast<Window>(window), keys, ConnectionNumber(glutDisplay))
        .detach();
    return true;
}
