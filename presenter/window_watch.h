#pragma once

// The presentation's way out, kept apart from its frames.
//
// Esc must end a presentation at once, however busy the machine. The frame loop sees a key only
// between two frames, and on a loaded machine without a GPU a frame of software rendering can
// take half a second; the loop's way out then also waits for the paint worker and for the X
// server to take the window down. The window can also go without any key: destroyed from
// outside (`xdotool windowclose`), its X connection closed (`xkill`), the X server gone. GLUT
// notices none of these, and the process would go on drawing into nothing.
//
// So a thread with a connection of its own to the X server watches the window: it wakes only
// for the window's events and ends the process on Esc or when the window is destroyed (exit
// code 0, as for a closed window), or when an X connection breaks (exit code 1, with a message:
// the presenter did not end it). Nothing is left to save then; the X server frees the window
// with the process's connections.
//
// The same watch keeps the keyboard on the window for the whole presentation: when the focus
// leaves it for no window at all (none, the pointer's window, the root window), as a withdrawn
// window of the start or a program giving up the focus may leave it, a key would go nowhere,
// so the window takes it back at once. A focus the user gave another program's window stays
// there.

// What the watch ends the process on, besides the loss of the window.
enum class WatchedKeys {
    kEscape,  // Esc too
    kNone,    // the frame loop handles every key (game mode: it must put the screen back)
};

// WatchPresentationWindow()
// Starts the watch of the X window of the current OpenGL context (the presentation window)
// on the display named by DISPLAY. From then on, a lost X connection, on this or any other
// connection of the process, ends the process too. False when the watch could not start (the
// frame loop still ends the presentation on Esc then).
bool WatchPresentationWindow(WatchedKeys keys);
