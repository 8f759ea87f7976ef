#include "presenter/core/frame_geometry.h"

#include <algorithm>
#include <cmath>

OrthoBox FlipOrtho(bool flipHorizontal, bool flipVertical, double width, double height) {
    OrthoBox box;
    box.left = flipHorizontal ? width : 0;
    box.right = flipHorizontal ? 0 : width;
    box.bottom = flipVertical ? 0 : height;
    box.top = flipVertical ? height : 0;
    return box;
}

namespace {

int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

VisibleLines VisibleLinesAt(int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                            double scrollPosition) {
    VisibleLines visible;
    if (lineCount <= 0 || lineHeight <= 0) return visible;
    const int64_t p = std::llrint(scrollPosition);
    const int64_t h = lineHeight;
    const int64_t H = screenHeight;
    // Top of line i: H - p + (i + 1) h. Drawn from the last line with i h <= p ...
    visible.last = std::min(lineCount - 1, FloorDiv(p, h));
    if (visible.last < 0) return VisibleLines{};
    // ... back to the first line i whose top edge H - p + i h falls below -h after it.
    const int64_t stop = FloorDiv(p - H - h, h) + (((p - H - h) % h == 0) ? -1 : 0);
    visible.first = std::clamp<int64_t>(stop, 0, visible.last);
    visible.topOfFirst = H - p + (visible.first + 1) * h;
    return visible;
}
