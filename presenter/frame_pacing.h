#pragma once

#include <string>

// Frames paced to the display.
//
// Where the OpenGL driver offers swap control, the buffer swap waits for the display's vertical
// blank (no tearing, one frame per refresh). Where it does not (Mesa's software renderer under
// a virtual display, for one), frames are timed to the output screen's refresh rate. Either
// way the process sleeps between frames; the scroll position still comes from the clock, so
// the speed does not depend on the frame rate.

// StartFramePacing()
// Sets the swap interval of the current OpenGL context to 1 where the driver allows it and
// schedules the frames for a display refreshed `refreshRate` times a second (60 when unknown).
void StartFramePacing(double refreshRate);

// ScreenRefreshRate()
// The refresh rate Qt reports for the screen named `screenName` (the primary screen when the
// name is empty or not connected); 0 when there is no such screen.
double ScreenRefreshRate(const std::string& screenName);

// FrameDue()
// For GLUT's idle callback: sleeps until the next frame is due or an X event arrives for GLUT
// to handle, whichever comes first. True when the frame is due; the caller then draws it.
bool FrameDue();

// Whether the driver's swap paces the frames (false: a timer does).
bool FramesPacedBySwap();
