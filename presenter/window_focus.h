#pragma once

// The keyboard for the presentation window.
//
// The presentation is usually started from the editor, whose window holds the keyboard focus at
// that moment. Unless the full-screen window takes the focus itself, the presenter's keys would
// go on into the editor behind it: typed into the script, and Esc would never arrive.

struct _XDisplay;  // Xlib's Display, whose header would bring its macros to every includer

// KeyboardFocus
// The presentation window's request for the keyboard focus and how it stands.
struct KeyboardFocus {
    _XDisplay* display = nullptr;
    unsigned long window = 0;  // the X window
    bool throughWindowManager = false;
    bool pending = false;
    bool held = false;
    int framesLeft = 0;
    int framesSinceRequest = 0;
};

// BeginTakingKeyboardFocus()
// Remembers the X window of the current OpenGL context (the presentation window, just created)
// and how to ask for the focus: through the window manager's _NET_ACTIVE_WINDOW request where a
// window manager that supports it runs, else by setting the X input focus directly. Nothing
// happens yet, since a window that is not yet viewable cannot take the focus.
void BeginTakingKeyboardFocus(KeyboardFocus& focus);

// TakeKeyboardFocus()
// Called for every frame: once the window is viewable it is raised and given the focus. For a
// bounded number of frames (a few seconds) the call checks that the focus is still there and
// asks again if not; after that it costs nothing.
void TakeKeyboardFocus(KeyboardFocus& focus);

// Whether the focus is known to be the presentation window's (false before it was asked for).
bool HoldsKeyboardFocus(const KeyboardFocus& focus);
