#pragma once

#include <cstdint>
#include <vector>

#include "presenter/core/frame_damage.h"

// Overlays at the picture's top or bottom edge (the clock, the speed notice, and any other
// corner display) must never hide a word: while one shows, a band across the whole width at its
// edge is kept for the overlays, and the lines do not show in it. The reading cue keeps the text
// away by the text's margin instead, and the countdown stands in the middle before the text
// moves.

// OverlayBands()
// The bands kept for `edgeOverlays` in a width x height picture: one from the top edge down to
// `gap` rows below the lowest overlay of the upper half, one from `gap` rows above the highest
// overlay of the lower half down to the bottom edge. No band for an edge without overlays; an
// empty overlay counts for none. Each band stays inside the picture.
//   1920 x 1080, gap 20, overlay {1700, 20, 200, 50}: band {0, 0, 1920, 90}
//   1920 x 1080, gap 20, overlays {1700, 20, 200, 50}, {20, 1010, 200, 50}:
//     bands {0, 0, 1920, 90}, {0, 990, 1920, 90}
std::vector<PixelRect> OverlayBands(const std::vector<PixelRect>& edgeOverlays, int32_t width,
                                    int32_t height, int32_t gap);
