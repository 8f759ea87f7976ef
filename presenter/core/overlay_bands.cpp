/*
 * Computes the full-width bands that overlays at the top and bottom edges of the picture reserve.
 * Each overlay is assigned to an edge by where its middle falls, each band grows to cover every
 * overlay of its edge plus the gap, and the bands are clamped to the picture.
 */
#include "presenter/core/overlay_bands.h"

#include <algorithm>
#include <optional>

std::vector<PixelRect> OverlayBands(const std::vector<PixelRect>& edgeOverlays, int32_t width,
                                    int32_t height, int32_t gap) {
    std::optional<int64_t> topBandEnd;
    std::optional<int64_t> bottomBandStart;
    for (const PixelRect& overlay : edgeOverlays) {
        if (overlay.Empty()) continue;
        const int64_t top = overlay.y;
        const int64_t bottom = top + overlay.height;
        // top + bottom <= height holds when the overlay's middle is at or above the picture's
        // middle: {1700, 20, 200, 50} gives 20 + 70 = 90 <= 1080, so the top band ends at 70 + 20
        // = 90.
        if (top + bottom <= int64_t(height)) {
            topBandEnd = std::max(topBandEnd.value_or(0), bottom + gap);
        } else {
            bottomBandStart = std::min(bottomBandStart.value_or(height), top - gap);
        }
    }
    std::vector<PixelRect> bands;
    const auto add = [&](int64_t from, int64_t to) {
        // Start and length are clamped to 0..height before narrowing to 32 bits; a negative length
        // becomes 0, and the empty band is dropped.
        const PixelRect band =
            ClipToPicture({0, int32_t(std::clamp<int64_t>(from, 0, height)), width,
                           int32_t(std::clamp<int64_t>(to - from, 0, height))},
                          width, height);
        if (!band.Empty()) bands.push_back(band);
    };
    if (topBandEnd) add(0, *topBandEnd);
    if (bottomBandStart) add(*bottomBandStart, height);
    return bands;
}
