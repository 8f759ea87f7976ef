#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "presenter/core/line_layout.h"
#include "script/markers.h"

// Where the presentation reads and how it finds its markers there.
//
// The reading line is a height on the screen (ReadingLineOf). The screen line "at the reading
// line" is the one whose band of LineHeight pixels covers that height. A jump to a marker puts the
// middle of the marker's first screen line on the reading line.

// ScreenLineAtReadingLine()
// The index of the screen line whose band covers the reading line at `scrollPosition` (line i's
// top edge is at screenHeight - p + (i + 1) x lineHeight). May be negative (the text has not
// reached the reading line yet) or beyond the last line (the text has passed it).
//   h 60, H 768, reading line 256, p 632  ->  top of line 1 at 256: 1
int64_t ScreenLineAtReadingLine(double scrollPosition, int32_t lineHeight, int32_t screenHeight,
                                int32_t readingLine);

// PositionForScreenLine()
// The scroll position that puts the middle of screen line `line` on the reading line.
//   h 60, H 768, reading line 256, line 1  ->  768 - 256 + 2 x 60 + 30 == 662
double PositionForScreenLine(int64_t line, int32_t lineHeight, int32_t screenHeight,
                             int32_t readingLine);

// FirstScreenLineOf()
// The first screen line that shows line `sourceLine` of the shown text or, when that line makes
// none (it is empty), a later one; nullopt when the layout has not reached that far.
std::optional<int64_t> FirstScreenLineOf(const std::vector<ScreenLine>& screenLines,
                                         std::size_t sourceLine);

// The reading line's place in the shown text.
struct ReadingPlace {
    // The line of shown text the reading line's screen line comes from; -1 before the first
    // screen line, the number of lines of shown text after the last.
    int64_t sourceLine = -1;
    // The same for the screen line just above it: -1 when there is none.
    int64_t sourceLineAbove = -1;
};

// ReadingPlaceOf()
// The place of screen line `screenLine` (from ScreenLineAtReadingLine) in a layout; a line
// beyond those laid out counts as after the last only when the layout is complete, else as the
// last laid out.
ReadingPlace ReadingPlaceOf(const ScriptLayout& layout, int64_t screenLine);

// CurrentMarker(), NextMarker(), PreviousMarker()
// Indices into `markers` (top to bottom) for a reading place: the last marker whose first
// screen line is at or above the reading line; the first below it; the last above it. A reading
// line inside a marker's paragraph but past its first screen line is below that marker, so
// "previous" goes back to the start of the story being read, and from its start to the one
// before.
//   markers on lines 0, 3, 7; reading line on line 3's first screen line (line 2 above it):
//   current 1, next 2, previous 0; on its second screen line: current 1, next 2, previous 1
std::optional<std::size_t> CurrentMarker(const std::vector<Marker>& markers, ReadingPlace place);
std::optional<std::size_t> NextMarker(const std::vector<Marker>& markers, ReadingPlace place);
std::optional<std::size_t> PreviousMarker(const std::vector<Marker>& markers, ReadingPlace place);
