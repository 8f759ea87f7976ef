#pragma once

#include <cstdint>

#include "platform/output_screen.h"

// The full-screen GLUT window of the presentation.

// InitGlut()
// Starts GLUT once per process with an argument count of 1 and only the executable's path, so
// nothing from the command line reaches GLUT. Throws when there is no X display to talk to
// (GLUT would end the process instead).
void InitGlut();

// OpenPresentationWindow()
// Covers the screen with a window of width x height and a current OpenGL context: game mode at the
// screen's own resolution where the X server can switch modes, else (Xvfb and many current servers
// lack the VidMode extension) a borderless full-screen window. Hides the pointer and sets the
// viewport. The window asks for the keyboard focus as soon as it is viewable (see
// TakeKeyboardFocus, which every frame calls).
void OpenPresentationWindow(int32_t width, int32_t height);

// UseOutputScreen()
// The screen OpenPresentationWindow covers from now on; until called, the primary screen at 0,0.
// Only the primary screen tries game mode; another one gets a window at its position and size,
// made full screen on it where a window manager takes that request.
void UseOutputScreen(const OutputScreen& screen);

// The screen the presentation covers, as UseOutputScreen last set it.
const OutputScreen& PresentationScreen();

// Leaves game mode or closes the window, whichever OpenPresentationWindow entered. Harmless
// when nothing is open.
void ClosePresentationWindow();

// ReshapeWindow()
// GLUT's reshape callback: a viewport over the new size (a height of 0 counts as 1) and
// identity matrices. Every frame sets its own projection from ScreenWidth and ScreenHeight.
void ReshapeWindow(int width, int height);
