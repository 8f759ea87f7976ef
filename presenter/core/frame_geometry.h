#pragma once

#include <cstdint>

// The glOrtho box (left, right, bottom, top) that mirrors the picture as configured. Unmirrored
// it is x to the right and y downwards, one unit per screen pixel:
//   horizontal  vertical   left right bottom top
//   no          no         0    W     H      0     text comes in at the bottom, moves up
//   yes         no         W    0     H      0     mirrored left to right
//   no          yes        0    W     0      H     upside down, comes in at the top
//   yes         yes        W    0     0      H     both
struct OrthoBox {
    double left = 0, right = 0, bottom = 0, top = 0;

    bool operator==(const OrthoBox&) const = default;
};

OrthoBox FlipOrtho(bool flipHorizontal, bool flipVertical, double width, double height);

// The lines a frame draws: lines first..last (last drawn first), line i with its top edge at
// topOfFirst + (i - first) * lineHeight. Empty when count is 0.
struct VisibleLines {
    int64_t first = 0;
    int64_t last = -1;
    int64_t topOfFirst = 0;

    int64_t Count() const { return last - first + 1; }
    int64_t TopOf(int64_t line, int32_t lineHeight) const {
        return topOfFirst + (line - first) * lineHeight;
    }
    bool operator==(const VisibleLines&) const = default;
};

// VisibleLinesAt()
// Line i's top edge is at H - p + (i + 1) * h, where p is the scroll position rounded to the
// nearest integer (halves to even): at position 0 the first line waits one line height below
// the screen. Drawn are the lines whose top edge is at most one line height below the bottom
// of the screen, from the last of them back to the first whose top edge is above -h. Only these
// are touched, however long the script.
//   lineCount 3, h 60, H 768, p 60  ->  lines 0..1: line 0 at 768 (just below the screen),
//                                     line 1 a line lower
VisibleLines VisibleLinesAt(int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                            double scrollPosition);
