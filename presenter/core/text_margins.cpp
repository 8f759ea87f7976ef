/*
 * Limits the requested text margins so that the screen keeps room for the text.
 */
#include "presenter/core/text_margins.h"

#include <algorithm>

Margins MarginsWithRoom(int32_t screenWidth, Margins asked, int32_t minimumWidth) {
    const int64_t left = std::max<int64_t>(asked.left, 0);
    const int64_t right = std::max<int64_t>(asked.right, 0);
    const int64_t room = std::max<int64_t>(int64_t{screenWidth} - std::max(minimumWidth, 1), 0);
    if (left + right <= room) return {int32_t(left), int32_t(right)};
    // Width 1920, minimum 30 and {5000, 0} give room 1890 and left 5000 × 1890 / 5000 = 1890, so
    // right is 0.
    const int64_t newLeft = left * room / (left + right);
    return {int32_t(newLeft), int32_t(room - newLeft)};
}
