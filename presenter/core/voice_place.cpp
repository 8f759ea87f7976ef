#include "presenter/core/voice_place.h"

#include <algorithm>

std::optional<int64_t> FirstWordFrom(const std::vector<ScriptWordPlace>& places, int64_t paragraph,
                                     int64_t offset) {
    if (places.empty()) return std::nullopt;
    const auto found = std::lower_bound(
        places.begin(), places.end(), ScriptWordPlace{paragraph, offset},
        [](const ScriptWordPlace& a, const ScriptWordPlace& b) {
            return a.paragraph < b.paragraph || (a.paragraph == b.paragraph && a.offset < b.offset);
        });
    if (found == places.end()) return static_cast<int64_t>(places.size()) - 1;
    return found - places.begin();
}

double PositionReading(int64_t line, double fraction, int32_t lineHeight, int32_t screenHeight,
                       int32_t readingLine) {
    // LineTop(line) == screenHeight - position + (line + 1) x lineHeight, as the frame draws it;
    // the top goes `fraction` of a line above the reading line, and stays a pixel short of a
    // whole line so that the rounded position keeps the reading line's row in the line.
    const double most = lineHeight > 1 ? double(lineHeight - 1) / lineHeight : 0;
    const double above = std::clamp(fraction, 0.0, most) * lineHeight;
    return double(screenHeight) + double(line + 1) * lineHeight - readingLine + above;
}
