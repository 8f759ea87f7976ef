#include "tests/support/focus_watch.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Where the focus went when the window got this FocusOut, or empty when it did not leave the
// window (a move among the window's own descendants or ancestors, or the pointer's focus).
std::string WhereFocusWent(const XFocusChangeEvent& out) {
    if (out.detail == NotifyInferior || out.detail == NotifyVirtual ||
        out.detail == NotifyNonlinearVirtual || out.detail == NotifyPointer) {
        return {};
    }
    if (out.mode == NotifyGrab) return "a keyboard grab";
    if (out.detail == NotifyAncestor) return "the root window";
    if (out.detail == NotifyPointerRoot || out.detail == NotifyDetailNone) return "no window";
    return "another window";
}

using DisplayHandle = std::unique_ptr<Display, int (*)(Display*)>;

DisplayHandle OpenDisplay() {
    return DisplayHandle(XOpenDisplay(nullptr), XCloseDisplay);
}

}  // namespace

bool LeaveKeyboardOnNoWindow(NoWindow where) {
    const DisplayHandle display = OpenDisplay();
    if (display == nullptr) return false;
    const Window root = DefaultRootWindow(display.get());
    const Window target = where == NoWindow::kNone          ? None
                          : where == NoWindow::kPointerRoot ? PointerRoot
                                                            : root;
    XSetInputFocus(display.get(), target, RevertToNone, CurrentTime);
    XSync(display.get(), False);
    return true;
}

bool HoldsKeyboardFocus(const std::string& window) {
    const DisplayHandle display = OpenDisplay();
    if (display == nullptr) return false;
    Window holder = None;
    int revertTo = 0;
    XGetInputFocus(display.get(), &holder, &revertTo);
    return holder != None && holder == std::strtoul(window.c_str(), nullptr, 10);
}

FocusWatch::FocusWatch(const std::string& window) {
    m_window = std::strtoul(window.c_str(), nullptr, 10);
    if (m_window == 0 || pipe2(m_wakeUp, O_CLOEXEC) != 0) return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    m_display = display;
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XSelectInput(display, m_window, FocusChangeMask | StructureNotifyMask);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, m_window, &attributes) != 0;
    XSetErrorHandler(previous);
    if (!exists) return;
    // A focus that arrived before the selection sent its FocusIn to nobody.
    Window holder = None;
    int revertTo = 0;
    XGetInputFocus(display, &holder, &revertTo);
    m_held = holder == m_window;
    m_started = true;
    m_thread = std::thread(&FocusWatch::Watch, this);
}

FocusWatch::~FocusWatch() {
    if (m_thread.joinable()) {
        const char stop = 1;
        (void)!write(m_wakeUp[1], &stop, 1);
        m_thread.join();
    }
    if (m_display != nullptr) XCloseDisplay(AsDisplay(m_display));
    for (const int end : m_wakeUp) {
        if (end >= 0) close(end);
    }
}

void FocusWatch::Watch() {
    Display* display = AsDisplay(m_display);
    while (!m_ended) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.xany.window != m_window) continue;
            if (event.type == UnmapNotify || event.type == DestroyNotify) {
                m_ended = true;
                return;
            }
            if (event.type == FocusIn && event.xfocus.detail != NotifyPointer &&
                event.xfocus.detail != NotifyVirtual &&
                event.xfocus.detail != NotifyNonlinearVirtual) {
                m_held = true;
            }
            if (event.type == FocusOut && m_held) {
                const std::string where = WhereFocusWent(event.xfocus);
                if (!where.empty()) {
                    const std::lock_guard lock(m_mutex);
                    m_losses.push_back(where);
                }
            }
        }
        pollfd waiting[] = {{ConnectionNumber(display), POLLIN, 0}, {m_wakeUp[0], POLLIN, 0}};
        if (poll(waiting, 2, -1) > 0 && waiting[1].revents != 0) return;
    }
}

bool FocusWatch::WaitForEnd(std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!m_ended && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_ended;
}

std::vector<std::string> FocusWatch::Losses() const {
    const std::lock_guard lock(m_mutex);
    return m_losses;
}
