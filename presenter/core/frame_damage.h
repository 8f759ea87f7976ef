#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Which parts of a frame must be drawn afresh.
//
// A scrolling frame is mostly the previous frame moved up or down by a few rows. Where the
// driver keeps the back buffer after a swap and copies it onto itself exactly, a frame only
// moves the previous picture, draws the rows that came in and mends the places the overlays
// cover. Everything here works in the picture's own coordinates (x to the right, y downwards,
// one unit per screen pixel, as if unmirrored); WindowRect turns them into the window's.

// An area of the picture: columns x..x+width-1, rows y..y+height-1.
struct PixelRect {
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The part of `rect` inside a width x height picture (empty when none is).
PixelRect ClipToPicture(const PixelRect& rect, int32_t width, int32_t height);

// One overlay as a frame draws it: where, and a value that changes whenever its picture does.
struct OverlayArea {
    PixelRect rect;
    int64_t content = 0;

    bool operator==(const OverlayArea&) const = default;
};

// Everything besides the scroll position that shapes a frame's picture. Two frames with equal
// looks differ only by where the text stands.
struct FrameLook {
    int32_t screenWidth = 0, screenHeight = 0;      // the picture, in pixels
    int32_t viewportWidth = 0, viewportHeight = 0;  // the window it is drawn to
    bool flipHorizontal = false, flipVertical = false;
    bool blank = false;
    int32_t backColor = 0;  // 0xBBGGRR
    int32_t fontColor = 0;
    int32_t lineHeight = 0;

    bool operator==(const FrameLook&) const = default;
};

// What a drawn frame showed.
struct FrameRecord {
    FrameLook look;
    int64_t position = 0;  // the scroll position in whole pixels, as the lines were placed
    std::vector<OverlayArea> overlays;

    bool operator==(const FrameRecord&) const = default;
};

enum class FrameWork {
    kNothing,  // the picture on screen is the one to show
    kShift,    // move the previous picture and draw the areas listed
    kFull,     // draw everything
};

// FramePlan
// kShift: the previous picture moves up by `shift` rows (down when negative); then each area in
// `redraw` is cleared and its lines drawn, and the overlays go on top.
struct FramePlan {
    FrameWork work = FrameWork::kFull;
    int64_t shift = 0;
    std::vector<PixelRect> redraw;

    bool operator==(const FramePlan&) const = default;
};

// PlanFrame()
// What the frame `next` needs, when `previous` is what the back buffer holds (nullopt: nothing
// known). Nothing when the picture would not change. A full redraw when nothing is known, when
// the look or the overlays changed, when the window is not one pixel per picture pixel, when
// the move is a screen or more, or when `shiftWorks` is false (the driver failed its test).
// Otherwise a shift: the rows that came in, and the overlays' areas both where they were moved
// to and where they are drawn now.
//   1920 x 1080, position 5000 -> 5003, no overlays: shift 3, redraw rows 1077..1079
//   1920 x 1080, position 5000 -> 4998: shift -2, redraw rows 0..1
FramePlan PlanFrame(const std::optional<FrameRecord>& previous, const FrameRecord& next,
                    bool shiftWorks);

// WindowRect()
// Where `rect` of the picture lies in a window that shows the picture one to one, mirrored as
// `look` says, in OpenGL's window coordinates (x to the right, y upwards from the bottom row).
PixelRect WindowRect(const PixelRect& rect, const FrameLook& look);

// The copy that moves a picture `height` rows high by `shift` rows, in window rows: rows
// source..source+rows-1 go to destination..destination+rows-1.
struct RowCopy {
    int32_t source = 0;
    int32_t destination = 0;
    int32_t rows = 0;

    bool operator==(const RowCopy&) const = default;
};

// ShiftCopy()
// The row copy for a shift of `shift` picture rows (up when positive) in a picture `height`
// rows high, mirrored upside down or not. Moving up in the picture is moving up in the window
// unless the picture is upside down.
//   shift 3, height 1080, upright: rows 0..1076 go to 3..1079
RowCopy ShiftCopy(int64_t shift, int32_t height, bool flipVertical);

// BandsWithoutOverlap()
// The same copy as bands no taller than the distance it moves, in the order to copy them: no
// band's source overlaps its destination, and no band reads rows an earlier band wrote. A copy
// whose source and destination overlap in one buffer is undefined in OpenGL. A copy that moves
// nothing gives no bands.
//   rows 0..7 to 3..10 -> {5..7 to 8..10}, {2..4 to 5..7}, {0..1 to 3..4}
std::vector<RowCopy> BandsWithoutOverlap(const RowCopy& copy);
