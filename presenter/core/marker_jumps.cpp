#include "presenter/core/marker_jumps.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

int32_t ReadingLineY(int32_t screenHeight, bool cueShown, int32_t cueHeightPercent) {
    if (!cueShown) return screenHeight / 3;
    return int32_t(int64_t(screenHeight) * std::clamp(cueHeightPercent, 0, 100) / 100);
}

int64_t ScreenLineAtReadingLine(double scrollPosition, int32_t lineHeight, int32_t screenHeight,
                                int32_t readingLine) {
    const int64_t p = std::llrint(scrollPosition);
    const int64_t h = std::max(lineHeight, 1);
    // Line i covers the reading line when H - p + (i + 1) h <= R < H - p + (i + 2) h.
    return FloorDiv(int64_t(readingLine) - screenHeight + p, h) - 1;
}

double PositionForScreenLine(int64_t line, int32_t lineHeight, int32_t screenHeight,
                             int32_t readingLine) {
    const int64_t h = std::max(lineHeight, 1);
    return double(int64_t(screenHeight) - readingLine + (line + 1) * h + h / 2);
}

std::optional<int64_t> FirstScreenLineOf(const std::vector<ScreenLine>& screenLines,
                                         std::size_t sourceLine) {
    const auto found = std::lower_bound(
        screenLines.begin(), screenLines.end(), sourceLine,
        [](const ScreenLine& line, std::size_t source) { return line.sourceLine < source; });
    if (found == screenLines.end() || found->sourceLine != sourceLine) return std::nullopt;
    return int64_t(found - screenLines.begin());
}

ReadingPlace ReadingPlaceOf(const ScriptLayout& layout, int64_t screenLine) {
    const std::vector<ScreenLine>& lines = layout.screenLines;
    if (screenLine < 0 || lines.empty()) return {};
    if (screenLine >= int64_t(lines.size())) {
        if (LayoutComplete(layout)) return {int64_t(layout.lines.size()), true};
        screenLine = int64_t(lines.size()) - 1;
    }
    const std::size_t at = std::size_t(screenLine);
    const bool atStart = at == 0 || lines[at - 1].sourceLine != lines[at].sourceLine;
    return {int64_t(lines[at].sourceLine), atStart};
}

std::optional<std::size_t> CurrentMarker(const std::vector<Marker>& markers, ReadingPlace place) {
    std::optional<std::size_t> current;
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
        const int64_t line = int64_t(markers[i].line);
        if (line < place.sourceLine || (line == place.sourceLine && !place.atLineStart))
            previous = i;
    }
    return previous;
}
