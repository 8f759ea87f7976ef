#pragma once

// The keyboard for the presentation window.
//
// The presentation is usually started from the editor, whose window holds the keyboard focus at
// that moment. Unless the full-screen window takes the focus itself, the presenter's keys would
// go on into the editor behind it: typed into the script, and Esc would never arrive.

#include <cstdint>
#include <optional>

struct _XDisplay;  // Xlib's Display, whose header would bring its macros to every includer

// KeyboardFocus
// The presentation window's request for the keyboard focus and how it stands.
struct KeyboardFocus {
    _XDisplay* display = nullptr;
    unsigned long window = 0;  // the X window
    bool throughWindowManager = false;
    bool pending = false;                   // still asking for the focus and watching it
    bool held = false;                      // the focus was the window's when last looked at
    std::optional<uint64_t> viewableSince;  // milliseconds on the presentation's clock
    std::optional<uint64_t> lastRequest;
};

// BeginTakingKeyboardFocus()
// Remembers the X window of the current OpenGL context (the presentation window, just created)
// and how to ask for the focus: through the window manager's _NET_ACTIVE_WINDOW request where a
// window manager that supports it runs, else by setting the X input focus directly. Nothing
// happens yet, since a window that is not yet viewable cannot take the focus.
void BeginTakingKeyboardFocus(KeyboardFocus& focus);

// TakeKeyboardFocus()
// Called for every frame with the time in milliseconds: once the window is viewable it is
// raised and given the focus. For two seconds from then the call checks that the focus is still
// there and asks again if not, unless the user gave the focus to another program's window
// meanwhile, which ends the taking for good. After that it costs nothing.
void TakeKeyboardFocus(KeyboardFocus& focus, uint64_t now);

// TakeKeyboardFromOwnWindows()
// When the focus is on another window of this process (the window shown while the presentation
// started), moves it to the presentation window, so that withdrawing that window never leaves
// the keyboard on no window. The focus is this process's to move then, with or without a window
// manager. Nothing happens when the presentation window is not viewable.
void TakeKeyboardFromOwnWindows(const KeyboardFocus& focus);

// Whether the focus is known to be the presentation window's (false before it was asked for).
bool HoldsKeyboardFocus(const KeyboardFocus& focus);

// Whether the window has been viewable and either holds the focus or has stopped asking.
bool KeyboardFocusSettled(const KeyboardFocus& focus);
