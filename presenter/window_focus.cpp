#include "presenter/window_focus.h"

// X11 and GLX headers last: their macros clash with names in other headers.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace {

// For how many frames the focus is asked for and watched: a few seconds at common refresh rates.
constexpr int kFramesToTry = 600;
// A window manager is asked again after this many frames without the focus arriving.
constexpr int kFramesBetweenRequests = 30;

// The window named by a window property (one 32-bit item), or 0.
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr && type == XA_WINDOW && format == 32 && count == 1) {
        found = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return found;
}

// True when a window manager runs that says it activates windows on request. The check window
// named on the root must name itself, or it is a stale leftover of a window manager gone.
bool WindowManagerActivates(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window wmWindow = WindowProperty(display, root, check);
    if (wmWindow == 0 || WindowProperty(display, wmWindow, check) != wmWindow) return false;

    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool activates = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !activates; ++i)
            activates = atoms[i] == activeWindow;
    }
    if (data != nullptr) XFree(data);
    return activates;
}

bool CanTakeFocus(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool HasFocus(Display* display, Window window) {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus == window;
}

// Source indication 2: the request comes on the user's behalf (a key press in the editor's
// Start), so a window manager that prevents focus stealing lets it through.
void RequestActivation(Display* display, Window window) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void AskForFocus(KeyboardFocus& focus) {
    if (focus.throughWindowManager) {
        RequestActivation(focus.display, focus.window);
    } else {
        XRaiseWindow(focus.display, focus.window);
        XSetInputFocus(focus.display, focus.window, RevertToParent, CurrentTime);
    }
    XFlush(focus.display);
    focus.framesSinceRequest = 0;
}

}  // namespace

void BeginTakingKeyboardFocus(KeyboardFocus& focus) {
    focus = {};
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return;
    focus.display = display;
    focus.window = static_cast<Window>(drawable);
    focus.throughWindowManager = WindowManagerActivates(display);
    focus.pending = true;
    focus.framesLeft = kFramesToTry;
    focus.framesSinceRequest = kFramesBetweenRequests;
}

void TakeKeyboardFocus(KeyboardFocus& focus) {
    if (!focus.pending) return;
    if (--focus.framesLeft < 0) {
        focus.pending = false;
        return;
    }
    // Setting the focus on a window that is not viewable is an X error, which would end the
    // process: wait until the server has mapped it.
    if (!CanTakeFocus(focus.display, focus.window)) return;
    // Watched for a while after it arrived: a window of the starting program may still be
    // handed the focus late by its toolkit.
    focus.held = HasFocus(focus.display, focus.window);
    if (focus.held) return;
    // Without a window manager the focus is set at once; a window manager gets time to act.
    if (!focus.throughWindowManager || ++focus.framesSinceRequest >= kFramesBetweenRequests) {
        AskForFocus(focus);
    }
}

bool HoldsKeyboardFocus(const KeyboardFocus& focus) {
    return focus.held;
}
