#pragma once

#include <QImage>

#include <cstdint>

#include "script/lookup_tables.h"

// What the presentation draws over the text: the speed notice after a fine speed step and the
// optional reading cue. Both are drawn in the frame's mirrored projection, so they read through
// the glass exactly like the text. All GL calls need the presentation's context to be current.

// The reading cue: a small triangle at the left edge marking the line to read.
struct ReadingCue {
    bool shown = false;
    int32_t heightPercent = 33;  // of the screen height, from the top of the reading direction
};

// Sets the cue the frames draw; off until called.
void UseReadingCue(ReadingCue cue);

// DrawOverlays()
// Draws the speed notice (top right, while Scroll.SpeedNoticeLeft lasts) and the reading cue
// over the lines of the current frame. Makes the notice's texture only when the speed it shows
// changed. Leaves the GL state as it found it.
void DrawOverlays();

// Frees the overlays' textures.
void FreeOverlays();

// SpeedNoticeImage(), ReadingCueImage()
// The pictures behind the overlays, premultiplied ARGB: `text` or a right-pointing triangle in
// `fontColor` with an outline in black or white, whichever stands out from it. Sized for a
// screen `screenHeight` pixels high.
QImage SpeedNoticeImage(const QString& text, TColor fontColor, int32_t screenHeight);
QImage ReadingCueImage(TColor fontColor, int32_t screenHeight);
