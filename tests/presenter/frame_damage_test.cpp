#include "presenter/core/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 12;
constexpr int32_t kHeight = 20;

FrameLook SmallLook(bool flipHorizontal = false, bool flipVertical = false) {
    FrameLook look;
    look.screenWidth = look.viewportWidth = kWidth;
    look.screenHeight = look.viewportHeight = kHeight;
    look.flipHorizontal = flipHorizontal;
    look.flipVertical = flipVertical;
    look.lineHeight = 4;
    return look;
}

// A window's pixels, bottom row first as OpenGL counts them.
using Pixels = std::vector<int64_t>;

int64_t& PixelAt(Pixels& pixels, int32_t x, int32_t windowY) {
    return pixels[std::size_t(windowY) * kWidth + std::size_t(x)];
}

// The text's pixel at picture pixel (x, y) for a scroll position: it belongs to the script,
// so it moves with the position.
int64_t TextPixel(int32_t x, int32_t y, int64_t position) {
    return (int64_t(y) + position) * 100 + x;
}

int64_t OverlayPixel(const OverlayArea& overlay) {
    return -1 - overlay.content;
}

// Paints `rect` of the picture into the window: the text, then any overlay over it.
void PaintArea(Pixels& window, const PixelRect& rect, const FrameRecord& frame, bool withOverlays) {
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (int32_t x = rect.x; x < rect.x + rect.width; ++x) {
            const PixelRect at = WindowRect({x, y, 1, 1}, frame.look);
            int64_t pixel = TextPixel(x, y, frame.position);
            for (const OverlayArea& overlay : frame.overlays) {
                const PixelRect& r = overlay.rect;
                const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                if (withOverlays && inside) pixel = OverlayPixel(overlay);
            }
            PixelAt(window, at.x, at.y) = pixel;
        }
    }
}

Pixels FullPicture(const FrameRecord& frame) {
    Pixels window(std::size_t(kWidth) * kHeight, 0);
    PaintArea(window, {0, 0, kWidth, kHeight}, frame, true);
    return window;
}

// Carries out a plan the way the frame loop does, on a window that holds the previous frame.
void CarryOut(const FramePlan& plan, const FrameRecord& next, Pixels& window) {
    if (plan.work == FrameWork::kNothing) return;
    if (plan.work == FrameWork::kFull) {
        window = FullPicture(next);
        return;
    }
    const RowCopy copy = ShiftCopy(plan.shift, kHeight, next.look.flipVertical);
    const Pixels before = window;  // a copy onto itself moves the rows as if through a buffer
    for (int32_t row = 0; row < copy.rows; ++row) {
        for (int32_t x = 0; x < kWidth; ++x) {
            PixelAt(window, x, copy.destination + row) =
                before[std::size_t(copy.source + row) * kWidth + std::size_t(x)];
        }
    }
    for (const PixelRect& area : plan.redraw) PaintArea(window, area, next, false);
    for (const OverlayArea& overlay : next.overlays) {
        PaintArea(window, ClipToPicture(overlay.rect, kWidth, kHeight), next, true);
    }
}

// Frame after frame, moving both ways by small and large steps, mirrored every way, with and
// without overlays at the edges and in the middle: each planned frame equals the picture
// drawn whole.
TEST(PlanFrame, ShiftedFramesEqualTheFullPicture) {
    const std::vector<int64_t> positions = {100, 101, 104, 104, 111, 110, 103, 102, 125, 108, 109};
    const std::vector<std::vector<OverlayArea>> overlaySets = {
        {},
        {{{8, 1, 3, 2}, 28}},                    // a notice, top right
        {{{0, 5, 2, 3}, 7}, {{8, 0, 4, 2}, 9}},  // a cue and a notice at the edge
        {{{0, 17, 3, 3}, 7}},                    // a cue against the bottom
    };
    for (const bool horizontal : {false, true}) {
        for (const bool vertical : {false, true}) {
            for (std::size_t set = 0; set < overlaySets.size(); ++set) {
                SCOPED_TRACE("flips " + std::to_string(horizontal) + std::to_string(vertical) +
                             ", overlays " + std::to_string(set));
                std::optional<FrameRecord> previous;
                Pixels window(std::size_t(kWidth) * kHeight, 0);
                int shifted = 0;
                for (const int64_t position : positions) {
                    const FrameRecord next{SmallLook(horizontal, vertical), position,
                                           overlaySets[set]};
                    const FramePlan plan = PlanFrame(previous, next, true);
                    if (plan.work == FrameWork::kShift) ++shifted;
                    CarryOut(plan, next, window);
                    ASSERT_EQ(window, FullPicture(next)) << "at position " << position;
                    previous = next;
                }
                EXPECT_EQ(shifted, 8);  // all but the first, the repeat and the jump
            }
        }
    }
}

TEST(PlanFrame, ChoosesTheLeastWorkThatIsSafe) {
    const FrameRecord base{SmallLook(), 500, {{{8, 1, 3, 2}, 28}}};
    const auto changed = [&](auto change) {
        FrameRecord record = base;
        change(record);
        return record;
    };
    struct Case {
        const char* name;
        std::optional<FrameRecord> previous;
        FrameRecord next;
        bool shiftWorks;
        FrameWork expected;
    } cases[] = {
        {"nothing known", std::nullopt, base, true, FrameWork::kFull},
        {"same position", base, base, true, FrameWork::kNothing},
        {"same position, driver failed its test", base, base, false, FrameWork::kNothing},
        {"a small move", base, changed([](FrameRecord& r) { r.position += 2; }), true,
         FrameWork::kShift},
        {"a small move, driver failed its test", base,
         changed([](FrameRecord& r) { r.position += 2; }), false, FrameWork::kFull},
        {"a move of a screen", base, changed([](FrameRecord& r) { r.position -= kHeight; }), true,
         FrameWork::kFull},
        {"a move just short of a screen", base,
         changed([](FrameRecord& r) { r.position -= kHeight - 1; }), true, FrameWork::kShift},
        {"the notice changes", base, changed([](FrameRecord& r) { r.overlays[0].content = 31; }),
         true, FrameWork::kFull},
        {"the notice goes", base, changed([](FrameRecord& r) { r.overlays.clear(); }), true,
         FrameWork::kFull},
        {"mirrored", base, changed([](FrameRecord& r) { r.look.flipVertical = true; }), true,
         FrameWork::kFull},
        {"blanked", base, changed([](FrameRecord& r) { r.look.blank = true; }), true,
         FrameWork::kFull},
        {"resized", base, changed([](FrameRecord& r) { r.look.viewportHeight = 1; }), true,
         FrameWork::kFull},
        {"new background", base, changed([](FrameRecord& r) { r.look.backColor = 0x808080; }), true,
         FrameWork::kFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanFrame(c.previous, c.next, c.shiftWorks).work, c.expected);
    }

    // Blank frames show the background wherever the scroll stands; a scaled window is never
    // moved, only drawn whole.
    FrameRecord blank = changed([](FrameRecord& r) { r.look.blank = true; });
    FrameRecord blankMoved = blank;
    blankMoved.position += 40;
    EXPECT_EQ(PlanFrame(blank, blankMoved, true).work, FrameWork::kNothing);
    FrameRecord scaled = changed([](FrameRecord& r) { r.look.viewportWidth = 2 * kWidth; });
    FrameRecord scaledMoved = scaled;
    scaledMoved.position += 1;
    EXPECT_EQ(PlanFrame(scaled, scaledMoved, true).work, FrameWork::kFull);
}

TEST(PlanFrame, DrawsOnlyTheRowsThatCameIn) {
    const FrameRecord at{SmallLook(), 500, {}};
    FrameRecord up = at;
    up.position = 503;
    EXPECT_EQ(PlanFrame(at, up, true),
              (FramePlan{FrameWork::kShift, 3, {{0, kHeight - 3, kWidth, 3}}}));
    FrameRecord down = at;
    down.position = 498;
    EXPECT_EQ(PlanFrame(at, down, true), (FramePlan{FrameWork::kShift, -2, {{0, 0, kWidth, 2}}}));
}

TEST(WindowRect, MirrorsAsTheProjectionDoes) {
    const PixelRect rect{1, 2, 3, 4};
    struct Case {
        bool horizontal, vertical;
        PixelRect expected;
    } cases[] = {
        {false, false, {1, kHeight - 6, 3, 4}},
        {true, false, {kWidth - 4, kHeight - 6, 3, 4}},
        {false, true, {1, 2, 3, 4}},
        {true, true, {kWidth - 4, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        EXPECT_EQ(WindowRect(rect, SmallLook(c.horizontal, c.vertical)), c.expected);
    }
}

TEST(ShiftCopy, MovesTheRowsThatStayOnScreen) {
    struct Case {
        int64_t shift;
        bool vertical;
        RowCopy expected;
    } cases[] = {
        {3, false, {0, 3, 1077}},    {3, true, {3, 0, 1077}},     {-2, false, {2, 0, 1078}},
        {-2, true, {0, 2, 1078}},    {1079, false, {0, 1079, 1}}, {-1079, true, {0, 1079, 1}},
        {1080, false, {0, 1080, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shift) + (c.vertical ? " upside down" : " upright"));
        EXPECT_EQ(ShiftCopy(c.shift, 1080, c.vertical), c.expected);
    }
}

// The bands, copied one after the other within one buffer, must move every row as the whole
// copy says, and no band may copy onto rows it reads.
TEST(BandsWithoutOverlap, MoveEveryRowAsTheCopySaysWithoutACopyOntoItself) {
    struct Case {
        RowCopy copy;
        std::vector<RowCopy> expected;
    } cases[] = {
        {{0, 3, 8}, {{5, 8, 3}, {2, 5, 3}, {0, 3, 2}}},
        {{3, 0, 8}, {{3, 0, 3}, {6, 3, 3}, {9, 6, 2}}},
        {{0, 1, 3}, {{2, 3, 1}, {1, 2, 1}, {0, 1, 1}}},
        {{0, 360, 720}, {{360, 720, 360}, {0, 360, 360}}},
        {{0, 700, 380}, {{0, 700, 380}}},
        {{5, 5, 10}, {}},
        {{0, 1080, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.copy.source) + " to " + std::to_string(c.copy.destination) +
                     ", " + std::to_string(c.copy.rows) + " rows");
        const std::vector<RowCopy> bands = BandsWithoutOverlap(c.copy);
        EXPECT_EQ(bands, c.expected);

        // Each row of a buffer tagged with its own number must end where the whole copy puts it.
        std::vector<int32_t> rows(1200), expected(1200);
        std::iota(rows.begin(), rows.end(), 0);
        expected = rows;
        for (int32_t r = 0; r < c.copy.rows; ++r) {
            expected[std::size_t(c.copy.destination + r)] = c.copy.source + r;
        }
        for (const RowCopy& band : bands) {
            EXPECT_TRUE(band.source + band.rows <= band.destination ||
                        band.destination + band.rows <= band.source)
                << "a band overlaps itself";
            std::copy_n(rows.begin() + band.source, band.rows, rows.begin() + band.destination);
        }
        EXPECT_EQ(rows, expected);
    }
}

TEST(ClipToPicture, KeepsThePartOnScreen) {
    EXPECT_EQ(ClipToPicture({-2, 18, 5, 5}, kWidth, kHeight), (PixelRect{0, 18, 3, 2}));
    EXPECT_EQ(ClipToPicture({3, 4, 2, 2}, kWidth, kHeight), (PixelRect{3, 4, 2, 2}));
    EXPECT_TRUE(ClipToPicture({0, kHeight, 5, 5}, kWidth, kHeight).Empty());
}

}  // namespace
