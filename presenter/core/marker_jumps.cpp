/*
 * Finds which marker the reading line is at and which scroll position brings a marker's line to
 * the reading line. Going one way, ScreenLineAtReadingLine turns a scroll position into a
 * screen-line index, ReadingPlaceOf maps that index to lines of shown text, and CurrentMarker,
 * NextMarker and PreviousMarker pick marker indices from that place. Going the other way,
 * FirstScreenLineOf and PositionForScreenLine give the scroll position for a marker's line. The
 * searches rely on markers and screen lines being in ascending order of source line.
 */
#include "presenter/core/marker_jumps.h"

#include <algorithm>
#include <cmath>

namespace {

// C++ division truncates toward zero, so a negative value needs one less to round down:
// FloorDiv(-7, 60) has quotient 0 and remainder -7, so it gives -1. Callers pass a divisor of at
// least 1.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

int64_t ScreenLineAtReadingLine(double scrollPosition, int32_t lineHeight, int32_t screenHeight,
                                int32_t readingLine) {
    // Rounding the position to the current rounding mode (halves to even by default) matches
    // LineTop, so the line found is the one drawn there.
    const int64_t p = std::llrint(scrollPosition);
    // A line height of 0 or less counts as 1, so the division below cannot be by zero.
    const int64_t h = std::max(lineHeight, 1);
    // Line i covers the reading line when H - p + (i + 1) h <= R < H - p + (i + 2) h.
    return FloorDiv(int64_t(readingLine) - screenHeight + p, h) - 1;
}

double PositionForScreenLine(int64_t line, int32_t lineHeight, int32_t screenHeight,
                             int32_t readingLine) {
    const int64_t h = std::max(lineHeight, 1);
    // Line top H - p + (line + 1) h set to R - h/2 gives p; h / 2 rounds down for odd heights, so
    // with h 61 the middle is taken 30 rows below the top.
    return double(int64_t(screenHeight) - readingLine + (line + 1) * h + h / 2);
}

std::optional<int64_t> FirstScreenLineOf(const std::vector<ScreenLine>& screenLines,
                                         std::size_t sourceLine) {
    // lower_bound gives the first screen line whose source line is not below the one asked for,
    // which lands on a later line when the asked line has none.
    const auto found = std::lower_bound(
        screenLines.begin(), screenLines.end(), sourceLine,
        [](const ScreenLine& line, std::size_t source) { return line.sourceLine < source; });
    if (found == screenLines.end()) return std::nullopt;
    return int64_t(found - screenLines.begin());
}

ReadingPlace ReadingPlaceOf(const ScriptLayout& layout, int64_t screenLine) {
    const std::vector<ScreenLine>& lines = layout.screenLines;
    // A negative index means the text has not reached the reading line, so both fields stay -1.
    if (screenLine < 0 || lines.empty()) return {};
    const int64_t count = int64_t(lines.size());
    const auto sourceOf = [&](int64_t line) -> int64_t {
        if (line < 0) return -1;
        // Past the end of a complete layout, the place is one past the last line of text, below
        // every marker.
        if (line >= count && LayoutComplete(layout)) return int64_t(layout.lines.size());
        return int64_t(lines[std::size_t(std::min(line, count - 1))].sourceLine);
    };
    // Beyond an unfinished layout, the reading line counts as on the last line laid out.
    if (screenLine >= count && !LayoutComplete(layout)) screenLine = count - 1;
    return {sourceOf(screenLine), sourceOf(screenLine - 1)};
}

std::optional<std::size_t> CurrentMarker(const std::vector<Marker>& markers, ReadingPlace place) {
    std::optional<std::size_t> current;
    // The loop stops at the first marker below the place, so the list must be ascending; nullopt
    // means the reading line is above every marker.
    for (std::size_t i = 0; i < markers.size() && int64_t(markers[i].line) <= place.sourceLine;
         ++i) {
        current = i;
    }
    return current;
}

std::optional<std::size_t> NextMarker(const std::vector<Marker>& markers, ReadingPlace place) {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (int64_t(markers[i].line) > place.sourceLine) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> PreviousMarker(const std::vector<Marker>& markers, ReadingPlace place) {
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // This compares with the line above the reading line: on a marker's first screen line the
        // marker itself is not yet "above", so the search steps back to the marker before it.
        if (int64_t(markers[i].line) <= place.sourceLineAbove) previous = i;
    }
    return previous;
}
