#pragma once

#include <cstdint>

#include "platform/output_screen.h"

struct Presentation;

// The full-screen GLUT window of the presentation.

enum class WindowKind { kNone, kGameMode, kFullScreenWindow };

// PresentationWindow
// Which window OpenPresentationWindow made and how large GLUT last said it is.
struct PresentationWindow {
    // The screen the window covers; until set, the primary screen at 0,0. Only the primary
    // screen tries game mode; another one gets a window at its position and size, made full
    // screen on it where a window manager takes that request.
    OutputScreen screen;
    WindowKind kind = WindowKind::kNone;
    int id = 0;                 // GLUT's window, for a full-screen window
    int32_t viewportWidth = 0;  // the window's size as the frames' viewport covers it
    int32_t viewportHeight = 0;
    // The X server reports a held key as repeated presses without releases (DetectKeyRepeats).
    bool repeatsDetectable = false;
};

// InitGlut()
// Starts GLUT once per process with an argument count of 1 and only the executable's path, so
// nothing from the command line reaches GLUT. Throws when there is no X display to talk to
// (GLUT would end the process instead). Waits for a start that StartGlutInBackground() began.
void InitGlut();

// StartGlutInBackground()
// Begins InitGlut() on a thread of its own. GLUT's connection to the X server and the OpenGL
// driver it loads (a software renderer brings a whole compiler) take a good part of a
// presentation's start; the process can do that while its start window shows. Call after the
// application object exists (Qt's X connection has made Xlib safe for threads), and no GLUT
// function before InitGlut(), which takes the result and reports its error.
void StartGlutInBackground();

// OpenPresentationWindow()
// Covers the presentation's screen (window.screen) with a window of ScreenWidth x ScreenHeight
// and a current OpenGL context: game mode at the screen's own resolution where the X server can
// switch modes, else (Xvfb and many current servers lack the VidMode extension) a borderless
// full-screen window. Hides the pointer. The window asks for the keyboard focus as soon as it is
// viewable (see TakeKeyboardFocus, which every frame calls).
void OpenPresentationWindow(Presentation& presentation);

// Leaves game mode or closes the window, whichever OpenPresentationWindow entered. Harmless
// when nothing is open.
void ClosePresentationWindow(PresentationWindow& window);

// ReshapeWindow()
// GLUT's reshape callback: the frames' viewport covers the new size from now on (a height of 0
// counts as 1). ScreenWidth and ScreenHeight stay: every frame sets its projection from them.
void ReshapeWindow(PresentationWindow& window, int width, int height);
