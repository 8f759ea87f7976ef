/*
 * Checks OverlayBands against a table of overlay rectangles on a 1920 by 1080 picture, each case
 * naming the full-width bands expected at the top and bottom edges.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "presenter/core/overlay_bands.h"

namespace {

using ::testing::ElementsAreArray;

TEST(OverlayBands, KeepABandAcrossTheWidthAtEachEdgeWithOverlays) {
    struct Case {
        const char* name;
        std::vector<PixelRect> overlays;
        std::vector<PixelRect> bands;
    } cases[] = {
        {"none", {}, {}},
        {"clock top right", {{1700, 20, 200, 50}}, {{0, 0, 1920, 90}}},
        {"clock and notice under it",
         {{1700, 20, 200, 50}, {1600, 90, 300, 50}},
         {{0, 0, 1920, 160}}},
        {"clock bottom left, notice top right",
         {{20, 1010, 200, 50}, {1600, 20, 300, 50}},
         {{0, 0, 1920, 90}, {0, 990, 1920, 90}}},
        {"an empty overlay counts for none", {{1700, 20, 0, 50}}, {}},
        {"an overlay taller than the picture stays inside it",
         {{0, -50, 100, 600}},
         {{0, 0, 1920, 570}}},
        {"an overlay below the picture gives no band", {{0, 2000, 100, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument pads each band: a clock from row 20 to 70 reaches 70 + 20 = 90, giving
        // the top band {0, 0, 1920, 90}.
        EXPECT_THAT(OverlayBands(c.overlays, 1920, 1080, 20), ElementsAreArray(c.bands));
    }
}

}  // namespace
