#pragma once

#include <cstdint>
#include <functional>

#include "presenter/core/scroll_control.h"

// The running presentation: its scroll state, its frames and its keys.

extern ScrollState Scroll;

// PreparePresentation()
// Opens the full-screen window and lays the script out with `layOut` (BuildLineTiles in the
// program). When the layout throws, the textures are freed and the screen is given back before
// the error travels on, so the caller's error box is not hidden behind a frozen full-screen
// window.
void PreparePresentation(int32_t width, int32_t height, const std::function<void()>& layOut);

// RunPresentation()
// SeparateScriptText, then PreparePresentation with BuildLineTiles, then GLUT's main loop, which
// does not return: the process ends in EndPresentation.
[[noreturn]] void RunPresentation(int32_t width, int32_t height);

// DisplayFrame()
// One frame, GLUT's display callback and, paced to the display, its idle callback: advance the
// scroll, draw, swap.
void DisplayFrame();

// RenderFrame()
// Draws the frame for the current ScrollPosition into the back buffer without swapping: clear to
// BackColor, the mirrored projection, the visible lines from the last to the first.
void RenderFrame();

// KeyboardInput()
// GLUT's keyboard callback; the pointer position is not used.
void KeyboardInput(unsigned char key, int x, int y);

// EndPresentation()
// Frees the textures, gives the screen back and ends the process with exit code 0 at once,
// without the application's static teardown.
[[noreturn]] void EndPresentation();

// EndPresentationAfterError()
// The same after a frame failed: the message goes to standard error and the exit code is 1.
[[noreturn]] void EndPresentationAfterError(const char* message);
