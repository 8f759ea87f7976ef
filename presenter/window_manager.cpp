/*
 * Asks the X server, through the display of the current GLX context, what the running window
 * manager announces, and moves the current drawable directly with Xlib. Without a current context,
 * the first function returns false and the second does nothing.
 */
#include "presenter/window_manager.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

bool WindowManagerTakesFullScreen() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return false;
    // With only-if-exists set to True, an atom that no client has ever named comes back as None,
    // so either atom missing already means full screen is not on offer.
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullScreen == None) return false;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &remaining, &data);
    if (status != Success || data == nullptr) return false;
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    // The property must be a list of 32-bit atoms; any other format counts as no support.
    const bool found = format == 32 && std::find(atoms, atoms + count, fullScreen) != atoms + count;
    XFree(data);
    return found;
}

void MoveCurrentWindow(int x, int y) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) return;
    XMoveWindow(display, window, x, y);
    XFlush(display);
}
