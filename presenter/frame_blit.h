#pragma once

#include <cstdint>
#include <optional>

#include "presenter/core/frame_damage.h"

// Frames that move the previous picture instead of drawing it again.
//
// Without a GPU, texturing a full screen of text costs many times a plain clear and swap, yet a
// scrolling frame is the previous frame moved by a few rows. Where the driver keeps the back
// buffer after a swap and copies it exactly (GLX promises neither), the next frame moves it with
// glBlitFramebuffer and draws only the rows that came in and the overlays. A blit whose source
// and destination overlap in one buffer is undefined, so the picture moves in bands no taller
// than the move, each written only where no later band reads (a scratch framebuffer of another
// format would cost several times more on a software renderer). A test at the first frame finds
// out; when it fails, or the environment variable LUMACUE_FULL_REDRAW is 1, every frame is drawn
// whole, as on a GPU, where that is cheap anyway. All calls need the presentation's OpenGL
// context to be current.

// FrameHistory
// What the back buffer holds, and whether frames may be built on it.
struct FrameHistory {
    std::optional<FrameRecord> shown;  // the frame in the back buffer; nullopt: not known
    std::optional<bool> shiftWorks;    // the driver's test result, once it has run
    // What the frames did, for measurements.
    uint64_t framesFull = 0, framesShifted = 0, framesKept = 0;
};

// FullRedrawForced()
// True when LUMACUE_FULL_REDRAW is 1: every frame is drawn whole, as before frames were moved.
bool FullRedrawForced();

// DriverMovesFrames()
// The test of the window's back buffer, width x height pixels, that frames are built on: a
// pattern drawn there survives a swap, and moves of it within the buffer, up and down by one row
// and by a third of the height, move it exactly and touch nothing else. The pattern differs from
// `backColor` (0xBBGGRR) only in the lowest bit of each channel, so the one swap shows a
// background no eye can tell apart. Leaves the back buffer's contents undefined.
bool DriverMovesFrames(int32_t width, int32_t height, uint32_t backColor);

// ShiftBackBuffer()
// Copies window rows as `copy` says within the back buffer, across `width` columns, in the bands
// of BandsWithoutOverlap: no blit reads rows it writes.
void ShiftBackBuffer(const RowCopy& copy, int32_t width);

// Limits drawing to `area` of the picture (WindowRect of it), or lifts the limit (nullopt).
void ClipDrawingTo(const std::optional<PixelRect>& area, const FrameLook& look);
