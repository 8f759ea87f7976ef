#include "presenter/window_focus.h"

// X11 and GLX headers last: their macros clash with names in other headers.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstring>

namespace {

// How long after the window appeared the focus is asked for and watched. Long enough for a
// window manager and the starting editor to settle; short enough that a deliberate Alt+Tab
// or a click on another monitor a moment later is never undone.
constexpr uint64_t kTakingMilliseconds = 2000;
// A window manager is asked again after this long without the focus arriving.
constexpr uint64_t kMillisecondsBetweenRequests = 500;

// The value of a window property of one 32-bit item of `type`, or 0. Xlib gives no items when the
// property has another type, and hands 32-bit items over as longs.
long SingleItemProperty(Display* display, Window window, Atom property, Atom type) {
    Atom foundType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    long value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &foundType, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        value = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return value;
}

// The window named by a window property, or 0.
Window WindowProperty(Display* display, Window window, Atom property) {
    return static_cast<Window>(SingleItemProperty(display, window, property, XA_WINDOW));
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

Window FocusHolder(Display* display) {
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    return focus;
}

// The process whose top-level window holds `window` (_NET_WM_PID), or 0 when none says.
long OwningProcess(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);
    while (window != None && window != root) {
        const long pid = SingleItemProperty(display, window, pidAtom, XA_CARDINAL);
        if (pid != 0) return pid;
        Window parent = None, rootReturn = None;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, window, &rootReturn, &parent, &children, &childCount) == 0) break;
        if (children != nullptr) XFree(children);
        window = parent;
    }
    return 0;
}

// Whether the focus went elsewhere by the user's choice: to a window of another program (one
// that does not name its process counts as another). No focus at all, or a window of this
// process or of the editor that started it (their toolkits may hand the focus on late), is not
// a choice.
bool GivenToAnotherProgram(Display* display, Window holder) {
    if (holder == None || holder == PointerRoot || holder == DefaultRootWindow(display)) {
        return false;
    }
    const long owner = OwningProcess(display, holder);
    return owner != long(getpid()) && owner != long(getppid());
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
}

void TakeKeyboardFocus(KeyboardFocus& focus, uint64_t now) {
    if (!focus.pending) return;
    // Setting the focus on a window that is not viewable is an X error: wait until the server
    // has mapped it. The time for taking the focus starts then.
    if (!CanTakeFocus(focus.display, focus.window)) return;
    if (!focus.viewableSince) focus.viewableSince = now;
    if (now - *focus.viewableSince > kTakingMilliseconds) {
        focus.pending = false;
        return;
    }
    const Window holder = FocusHolder(focus.display);
    if (holder == focus.window) {
        focus.held = true;
        return;
    }
    if (focus.held && GivenToAnotherProgram(focus.display, holder)) {
        focus.held = false;
        focus.pending = false;
        return;
    }
    // Without a window manager the focus is set at once; a window manager gets time to act.
    if (!focus.throughWindowManager || !focus.lastRequest ||
        now - *focus.lastRequest >= kMillisecondsBetweenRequests) {
        AskForFocus(focus);
        focus.lastRequest = now;
    }
}

void TakeKeyboardFromOwnWindows(const KeyboardFocus& focus) {
    if (focus.display == nullptr || !CanTakeFocus(focus.display, focus.window)) return;
    const Window holder = FocusHolder(focus.display);
    if (holder == focus.window || holder == None || holder == PointerRoot ||
        OwningProcess(focus.display, holder) != long(getpid())) {
        return;
    }
    XSetInputFocus(focus.display, focus.window, RevertToParent, CurrentTime);
    XFlush(focus.display);
}

bool HoldsKeyboardFocus(const KeyboardFocus& focus) {
    return focus.held;
}

bool KeyboardFocusSettled(const KeyboardFocus& focus) {
    return focus.viewableSince && (focus.held || !focus.pending);
}
