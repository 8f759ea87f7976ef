#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "presenter/core/frame_schedule.h"

struct _XDisplay;  // Xlib's Display, whose header would bring its macros to every includer

// Frames paced to the display.
//
// Where the OpenGL driver offers swap control, the buffer swap waits for the display's vertical
// blank (no tearing, one frame per refresh). Where it does not (Mesa's software renderer under
// a virtual display, for one), frames are timed to the output screen's refresh rate. Either
// way the process sleeps between frames; the scroll position still comes from the clock, so
// the speed does not depend on the frame rate.

// FramePacing
// When the next frame is due, and the X connection whose events may come before it.
struct FramePacing {
    _XDisplay* display = nullptr;
    std::optional<FrameSchedule> schedule;
    int64_t due = 0;
};

// StartFramePacing()
// Sets the swap interval of the current OpenGL context to 1 where the driver allows it and
// schedules the frames for a display refreshed `refreshRate` times a second (60 when unknown).
void StartFramePacing(FramePacing& pacing, double refreshRate);

// ScreenRefreshRate()
// The refresh rate Qt reports for the screen named `screenName` (the primary screen when the
// name is empty or not connected); 0 when there is no such screen.
double ScreenRefreshRate(const std::string& screenName);

// FrameDue()
// For GLUT's idle callback: sleeps until the next frame is due or an X event arrives for GLUT
// to handle, whichever comes first. True when the frame is due; the caller then draws it.
// Starts the pacing for the primary screen when StartFramePacing has not run.
bool FrameDue(FramePacing& pacing);

// Whether the driver's swap paces the frames (false: a timer does).
bool FramesPacedBySwap(const FramePacing& pacing);
