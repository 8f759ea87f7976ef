#include "presenter/core/frame_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(FlipOrtho, MirrorsAsConfigured) {
    struct Case {
        bool horizontal, vertical;
        OrthoBox expected;
    } cases[] = {
        {false, false, {0, 1920, 1080, 0}},
        {true, false, {1920, 0, 1080, 0}},
        {false, true, {0, 1920, 0, 1080}},
        {true, true, {1920, 0, 0, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        EXPECT_EQ(FlipOrtho(c.horizontal, c.vertical, 1920, 1080), c.expected);
    }
}

// The drawing loop written out the plain way: from the last line back, drawing a line when
// its top edge is at most a line below the screen, stopping after the first one above -h.
std::vector<std::pair<int64_t, int64_t>> LiteralLoop(int64_t n, int64_t h, int64_t H, double p) {
    std::vector<std::pair<int64_t, int64_t>> drawn;
    if (n == 0) return drawn;
    int64_t y = H - std::llrint(p) + n * h;
    for (int64_t i = n - 1; i >= 0; --i) {
        if (y - h <= H) drawn.emplace_back(i, y);
        y -= h;
        if (y < -h) break;
    }
    return drawn;
}

TEST(VisibleLinesAt, DrawsWhatTheBottomUpLoopDraws) {
    for (const int64_t n : {0, 1, 2, 3, 17, 40}) {
        for (const int32_t h : {1, 7, 60, 128, 200}) {
            for (const int32_t H : {1, 100, 768}) {
                const int64_t content = n * h + 2 * H;
                for (double p = 0; p <= content; p += 0.75 + h / 7.0) {
                    SCOPED_TRACE(std::to_string(n) + " lines of " + std::to_string(h) + " on " +
                                 std::to_string(H) + " at " + std::to_string(p));
                    const VisibleLines visible = VisibleLinesAt(n, h, H, p);
                    std::vector<std::pair<int64_t, int64_t>> drawn;
                    for (int64_t i = visible.last; i >= visible.first; --i) {
                        drawn.emplace_back(i, visible.TopOf(i, h));
                    }
                    ASSERT_EQ(drawn, LiteralLoop(n, h, H, p));
                }
            }
        }
    }
}

TEST(VisibleLinesAt, PlacesTheFirstAndLastLinesAtTheEndsOfTheRange) {
    // At 0 the first line waits a line below the screen; at the end the last line is a whole
    // screen above it.
    const VisibleLines start = VisibleLinesAt(3, 60, 768, 0);
    EXPECT_EQ(start.first, 0);
    EXPECT_EQ(start.last, 0);
    EXPECT_EQ(start.TopOf(0, 60), 768 + 60);
    const VisibleLines end = VisibleLinesAt(3, 60, 768, 3 * 60 + 2 * 768);
    EXPECT_EQ(end.last, 2);
    EXPECT_EQ(end.TopOf(2, 60), -768);
    // Halves go to the even neighbour: 60.5 is 60 and 61.5 is 62, against a line height of 61.
    EXPECT_EQ(VisibleLinesAt(3, 61, 768, 60.5).last, 0);
    EXPECT_EQ(VisibleLinesAt(3, 61, 768, 61.5).last, 1);
}

TEST(VisibleLinesAt, TouchesOnlyAScreenfulOfAHugeScript) {
    const VisibleLines visible = VisibleLinesAt(int64_t{1} << 30, 54, 1080, 5.0e9);
    EXPECT_LE(visible.Count(), 1080 / 54 + 3);
    EXPECT_GE(visible.TopOf(visible.first, 54), -2 * 54);
    EXPECT_LE(visible.TopOf(visible.last, 54), 1080 + 54);
}

}  // namespace
