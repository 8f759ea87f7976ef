// Frames drawn on a real (virtual) X display and read back from the back buffer.
#include <QImage>

#include "tests/presenter/pixel_checks.h"
#include "tests/presenter/qt_test_application.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "presenter/core/reading_position.h"
#include "presenter/presentation.h"
#include "presenter/presentation_timers.h"
#include "presenter/presenter.h"
#include "presenter/progress_overlay.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr TColor kGrey = 0x808080;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

struct Frame {
    std::vector<uint8_t> rgba;  // bottom row first, as OpenGL reads it

    QRgb At(int x, int yFromTop) const {
        const std::size_t at = (std::size_t(kHeight - 1 - yFromTop) * kWidth + std::size_t(x)) * 4;
        return qRgb(rgba[at], rgba[at + 1], rgba[at + 2]);
    }
};

Frame ReadBackBuffer() {
    Frame frame{std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 4)};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

// A fresh presentation on a window of its own, for every test.
class PresentationGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        m_presentation.ScreenWidth = kWidth;
        m_presentation.ScreenHeight = kHeight;
        m_presentation.ScriptSettings.BackColor = kGrey;
        OpenPresentationWindow(m_presentation);
        glutDisplayFunc([] {});
        for (int i = 0; i < 10; ++i) glutMainLoopEvent();
    }

    void TearDown() override {
        FreeLineTiles(m_presentation);
        FreeOverlays(m_presentation.overlays);
        ClosePresentationWindow(m_presentation.window);
    }

    void LayOut(const StringList& runSection) {
        m_presentation.PresentationScript = runSection;
        BuildLineTiles(m_presentation, m_presentation.ScriptSettings, runSection);
    }

    Frame RenderAt(double position) {
        m_presentation.Scroll.ScrollPosition = position;
        RenderFrame(m_presentation);
        return ReadBackBuffer();
    }

    // A scroll position that puts the top edge of screen line `line` at `top` (unmirrored).
    double PositionFor(int64_t line, int top) const {
        return double(kHeight - top + (line + 1) * m_presentation.LineHeight);
    }

    Presentation m_presentation;
    TScriptSettings& m_settings = m_presentation.ScriptSettings;
    ScrollState& m_scroll = m_presentation.Scroll;
};

TEST_F(PresentationGlTest, DrawsRunsInTheirColoursOnTheBackgroundAndNothingElse) {
    for (const TColor back : {kGrey, TColor{0xFFFFFF}, TColor{0x800000}}) {
        SCOPED_TRACE(back);
        m_settings.BackColor = back;
        LayOut({"[@$000000FF  !]HHHH [@$00FF0000  !]HHHH"});
        const int top = kHeight / 2;
        const Frame frame = RenderAt(PositionFor(0, top));
        Ink red, blue;
        for (int y = 0; y < kHeight; ++y) {
            const bool inBand = y >= top && y < top + m_presentation.LineHeight;
            for (int x = 0; x < kWidth; ++x) {
                const QRgb pixel = frame.At(x, y);
                if (!inBand) {
                    // Also below the line, where the padding of its tiles lies.
                    ASSERT_EQ(pixel, RgbOf(back)) << x << "," << y;
                    continue;
                }
                if (pixel == RgbOf(kRed)) red.Add(x, y);
                if (pixel == RgbOf(kBlue)) blue.Add(x, y);
                ASSERT_TRUE(IsBlendOf(pixel, RgbOf(back), RgbOf(kRed)) ||
                            IsBlendOf(pixel, RgbOf(back), RgbOf(kBlue)))
                    << x << "," << y;
            }
        }
        EXPECT_GT(red.count, 200);
        EXPECT_GT(blue.count, 200);
        EXPECT_LT(red.right, blue.left);
    }
}

TEST_F(PresentationGlTest, MirroringPutsTheTextWhereTheTableSays) {
    // The text sits at the left margin, in the left half of the line.
    struct Case {
        bool horizontal, vertical;
        int topEdge;  // of the line, in the unmirrored picture
    } cases[] = {
        {false, false, 300},          {true, false, 300},
        {false, true, 300},           {true, true, 300},
        {false, false, kHeight - 20}, {false, true, kHeight - 20},  // just come into view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical) + " at " +
                     std::to_string(c.topEdge));
        m_settings.FlipHorizontal = c.horizontal;
        m_settings.FlipVertical = c.vertical;
        LayOut({"[@$000000FF  !]HHHHHH"});
        const Frame frame = RenderAt(PositionFor(0, c.topEdge));
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (frame.At(x, y) != RgbOf(kGrey)) ink.Add(x, y);
            }
        }
        ASSERT_GT(ink.count, 100);
        const int bandTop =
            c.vertical ? kHeight - c.topEdge - m_presentation.LineHeight : c.topEdge;
        EXPECT_GE(ink.top, bandTop);
        EXPECT_LT(ink.bottom, bandTop + m_presentation.LineHeight);
        if (c.horizontal) {
            EXPECT_GE(ink.left, kWidth / 2);
            EXPECT_LT(ink.left, kWidth);
        } else {
            EXPECT_LT(ink.right, kWidth / 2);
        }
    }
}

// The clock sits in the corner chosen and the countdown's number in the middle; with neither
// chosen (the default) the picture is the text alone.
TEST_F(PresentationGlTest, TheClockAndTheCountdownDrawOnlyWhereTheyBelong) {
    m_settings.FontColor = 0x00FFFF;
    LayOut({"[@$000000FF  !]HHHHHH"});
    // At position 0 the text waits below the screen: any ink is an overlay's.
    const auto inkBox = [this] {
        const Frame frame = RenderAt(0);
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (frame.At(x, y) != RgbOf(kGrey)) ink.Add(x, y);
            }
        }
        return ink;
    };
    EXPECT_EQ(inkBox().count, 0) << "an aid shows that nobody turned on";

    struct Case {
        ClockCorner corner;
        bool right, bottom;
    } cases[] = {{ClockCorner::kTopLeft, false, false},
                 {ClockCorner::kTopRight, true, false},
                 {ClockCorner::kBottomLeft, false, true},
                 {ClockCorner::kBottomRight, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.corner));
        m_presentation.timers.clock = c.corner;
        const Ink ink = inkBox();
        EXPECT_GT(ink.count, 300);
        // "12:34:56": well inside a quarter of the width, one line of small text high.
        EXPECT_TRUE(c.right ? ink.left > kWidth * 3 / 4 : ink.right < kWidth / 4)
            << ink.left << ".." << ink.right;
        EXPECT_TRUE(c.bottom ? ink.top > kHeight * 7 / 8 : ink.bottom < kHeight / 8)
            << ink.top << ".." << ink.bottom;
    }
    m_presentation.timers.clock = ClockCorner::kOff;

    m_presentation.timers.countdown = Countdown(3);
    const Ink three = inkBox();
    EXPECT_GT(three.count, 1000);
    EXPECT_LT(std::abs((three.left + three.right) / 2 - kWidth / 2), 20);
    EXPECT_LT(std::abs((three.top + three.bottom) / 2 - kHeight / 2), 80);
    const Frame showingThree = RenderAt(0);
    for (int i = 0; i < 4; ++i) m_presentation.timers.countdown.Advance(250);
    const Frame showingTwo = RenderAt(0);
    EXPECT_FALSE(showingTwo.rgba == showingThree.rgba) << "the number did not change";
    m_presentation.timers.countdown.Skip();
    EXPECT_EQ(inkBox().count, 0) << "the number stayed after the count";
}

TEST_F(PresentationGlTest, SpeedNoticeAndReadingCueAreMirroredWithTheText) {
    m_settings.FontColor = 0x00FFFF;  // yellow, outlined in black
    LayOut({"[@$000000FF  !]HHHHHH HHHHHH HHHHHH"});
    const double position = PositionFor(0, 330);  // the line runs through the cue's height
    const Frame bare = RenderAt(position);
    m_presentation.overlays.cue = {true, 33};
    m_scroll.Speed = 28;
    m_scroll.SpeedNoticeLeft = 1000;
    const Frame plain = RenderAt(position);

    // The notice sits top right and the cue at the left edge, a third down; nothing else of
    // the picture changes.
    const int cueMiddle = kHeight * 33 / 100;
    Ink notice, noticeOutline, cue;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb pixel = plain.At(x, y);
            if (pixel == bare.At(x, y)) continue;
            const bool inNotice = x > kWidth - 600 && y < 120;
            const bool inCue = x < 60 && std::abs(y - cueMiddle) < 30;
            ASSERT_TRUE(inNotice || inCue) << x << "," << y;
            if (inNotice && pixel == RgbOf(0x00FFFF)) notice.Add(x, y);
            if (inNotice && pixel == qRgb(0, 0, 0)) noticeOutline.Add(x, y);
            if (inCue && pixel == RgbOf(0x00FFFF)) cue.Add(x, y);
        }
    }
    EXPECT_GT(notice.count, 300);
    EXPECT_GT(noticeOutline.count, 100);
    EXPECT_GT(cue.count, 100);
    EXPECT_LE(cue.left, 6);
    EXPECT_LE(std::abs((cue.top + cue.bottom) / 2 - cueMiddle), 2);

    struct Case {
        bool horizontal, vertical;
    } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        m_settings.FlipHorizontal = c.horizontal;
        m_settings.FlipVertical = c.vertical;
        const Frame mirrored = RenderAt(position);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int fromX = c.horizontal ? kWidth - 1 - x : x;
                const int fromY = c.vertical ? kHeight - 1 - y : y;
                ASSERT_EQ(mirrored.At(x, y), plain.At(fromX, fromY)) << x << "," << y;
            }
        }
    }
}

TEST_F(PresentationGlTest, TheReadingCueShowsWholeAtAnyHeight) {
    LayOut({});
    // Where the cue's middle ends up: at the height asked for, or as near the edge as it goes
    // while showing whole (the triangle is a little over 30 pixels high).
    struct Case {
        int32_t percent;
        int lowest, highest;
    } cases[] = {{50, kHeight / 2 - 2, kHeight / 2 + 2},
                 {0, 14, 20},
                 {100, kHeight - 21, kHeight - 15},
                 {33, kHeight * 33 / 100 - 2, kHeight * 33 / 100 + 2}};
    int wholeCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        m_presentation.overlays.cue = {true, c.percent};
        const Frame frame = RenderAt(0);
        Ink cue;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (frame.At(x, y) != RgbOf(kGrey)) cue.Add(x, y);
            }
        }
        ASSERT_GT(cue.count, 100);
        EXPECT_LT(cue.right, 60);
        if (wholeCount == 0) wholeCount = cue.count;
        EXPECT_EQ(cue.count, wholeCount);  // nothing cut off
        EXPECT_GE((cue.top + cue.bottom) / 2, c.lowest);
        EXPECT_LE((cue.top + cue.bottom) / 2, c.highest);
    }
}

// With the cue on and no left margin, the text starts clear of the cue: none of its pixels lies
// under the triangle, also mirrored.
TEST_F(PresentationGlTest, TextStaysClearOfTheReadingCue) {
    m_settings.LeftMargin = 0;
    m_presentation.overlays.cue = {true, 33};
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "mirrored" : "as it is");
        m_settings.FlipHorizontal = horizontal;
        LayOut({"[@$000000FF  !]HHHHHH HHHHHH"});
        // The middle of the line at the cue's height.
        const double position = PositionFor(0, kHeight * 33 / 100 - m_presentation.LineHeight / 2);
        const Frame cueOnly = RenderAt(0);
        m_presentation.overlays.cue.shown = false;
        const Frame textOnly = RenderAt(position);
        m_presentation.overlays.cue.shown = true;
        Ink cue, text;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (cueOnly.At(x, y) != RgbOf(kGrey)) cue.Add(x, y);
                if (textOnly.At(x, y) != RgbOf(kGrey)) text.Add(x, y);
            }
        }
        ASSERT_GT(cue.count, 100);
        ASSERT_GT(text.count, 100);
        // The line runs through the cue's height, so only the columns keep them apart.
        ASSERT_LE(text.top, cue.bottom);
        ASSERT_GE(text.bottom, cue.top);
        if (horizontal) {
            EXPECT_LT(text.right, cue.left);
        } else {
            EXPECT_GT(text.left, cue.right);
        }
    }
}

// With the clock and the speed notice on and no margins, the lines passing their corner never
// show under them: round their pictures no pixel has any of the text's red, in any corner and
// mirrored (the overlays are yellow and black on grey, all with as much red as green); the text
// still shows on the rest of the screen.
TEST_F(PresentationGlTest, NoTextShowsUnderTheClockOrTheSpeedNotice) {
    m_settings.FontColor = 0x00FFFF;  // yellow, outlined in black
    m_settings.LeftMargin = 0;
    m_settings.RightMargin = 0;
    std::string words;
    for (int i = 0; i < 400; ++i) words += "WWWWW HHHHH ";
    LayOut({"[@$000000FF  !]" + words});
    m_scroll.Speed = 28;
    struct Case {
        const char* name;
        ClockCorner clock;
        bool notice;
        bool horizontal, vertical;
    } cases[] = {{"clock top right", ClockCorner::kTopRight, false, false, false},
                 {"notice alone", ClockCorner::kOff, true, false, false},
                 {"clock and notice under it", ClockCorner::kTopRight, true, false, false},
                 {"clock bottom left, notice", ClockCorner::kBottomLeft, true, false, false},
                 {"mirrored", ClockCorner::kTopRight, true, true, false},
                 {"upside down", ClockCorner::kBottomRight, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_presentation.timers.clock = c.clock;
        m_scroll.SpeedNoticeLeft = c.notice ? 1000 : 0;
        m_settings.FlipHorizontal = c.horizontal;
        m_settings.FlipVertical = c.vertical;
        // At position 0 the text waits below the screen: the overlays alone.
        const Frame overlaysOnly = RenderAt(0);
        const Frame withText = RenderAt(PositionFor(0, 0));
        int textPixels = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) textPixels += withText.At(x, y) == RgbOf(kRed);
        }
        EXPECT_GT(textPixels, 100000) << "the text does not fill the screen";
        // Each edge's overlays, a few pixels round their ink.
        for (const bool upper : {true, false}) {
            Ink ink;
            for (int y = upper ? 0 : kHeight / 2; y < (upper ? kHeight / 2 : kHeight); ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (overlaysOnly.At(x, y) != RgbOf(kGrey)) ink.Add(x, y);
                }
            }
            if (ink.count == 0) continue;
            for (int y = std::max(0, ink.top - 8); y <= std::min(kHeight - 1, ink.bottom + 8);
                 ++y) {
                for (int x = std::max(0, ink.left - 8); x <= std::min(kWidth - 1, ink.right + 8);
                     ++x) {
                    const QRgb pixel = withText.At(x, y);
                    ASSERT_LE(std::abs(qRed(pixel) - qGreen(pixel)), 3) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(PresentationGlTest, BlankShowsTheBackgroundOnly) {
    LayOut({"[@$000000FF  !]HHHHHH"});
    m_presentation.overlays.cue = {true, 50};
    m_scroll.SpeedNoticeLeft = 1000;
    m_scroll.Blank = true;
    const Frame frame = RenderAt(PositionFor(0, 500));
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2)
            ASSERT_EQ(frame.At(x, y), RgbOf(kGrey)) << x << "," << y;
    }
}

TEST_F(PresentationGlTest, LinesFollowEachOtherDownTheScreen) {
    // As the editor writes a run that ends with a line break.
    LayOut({"[@$000000FF  !]HH", "[!SECTIONEND@]", "[@$00FF0000  !]HH[!SECTIONEND@]"});
    ASSERT_EQ(m_presentation.LineTiles.size(), 2u);
    const Frame frame = RenderAt(PositionFor(0, 100));
    Ink red, blue;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            if (frame.At(x, y) == RgbOf(kRed)) red.Add(x, y);
            if (frame.At(x, y) == RgbOf(kBlue)) blue.Add(x, y);
        }
    }
    EXPECT_GE(red.top, 100);
    EXPECT_LT(red.bottom, 100 + m_presentation.LineHeight);
    EXPECT_GE(blue.top, 100 + m_presentation.LineHeight);
    EXPECT_LT(blue.bottom, 100 + 2 * m_presentation.LineHeight);
}

TEST_F(PresentationGlTest, TheLayoutRunsAheadOfTheScrollAndFindsTheEnd) {
    StringList script{"[@$000000FF  !]Line 0"};
    for (int i = 1; i < 400; ++i) script.push_back("Line " + std::to_string(i));
    LayOut(script);
    const int64_t screenful = kHeight / m_presentation.LineHeight;
    EXPECT_GT(int64_t(m_presentation.LineTiles.size()), screenful);
    EXPECT_LT(m_presentation.LineTiles.size(), 400u);
    EXPECT_EQ(m_presentation.ContentHeight,
              ContentHeightOf(m_presentation.LineTiles.size(), m_presentation.LineHeight, kHeight));

    // A frame further down lays out what it shows and more.
    RenderAt(PositionFor(200, 0));
    EXPECT_GE(int64_t(m_presentation.LineTiles.size()), 200 + screenful);

    LayOutAheadFor(m_presentation, std::chrono::seconds(60));  // as End does before it jumps
    EXPECT_EQ(m_presentation.LineTiles.size(), 400u);
    EXPECT_EQ(m_presentation.ContentHeight,
              ContentHeightOf(400, m_presentation.LineHeight, kHeight));
}

TEST_F(PresentationGlTest, AScriptWithoutTextShowsOnlyTheBackground) {
    LayOut({});
    EXPECT_EQ(m_presentation.ContentHeight, 2 * kHeight);
    for (const double position : {0.0, double(kHeight), double(m_presentation.ContentHeight)}) {
        const Frame frame = RenderAt(position);
        for (int y = 0; y < kHeight; y += 7) {
            for (int x = 0; x < kWidth; x += 7) ASSERT_EQ(frame.At(x, y), RgbOf(kGrey));
        }
    }
}

TEST_F(PresentationGlTest, BadScriptsDrawWithoutFault) {
    const std::string megabyte(1 << 20, 'm');
    struct Case {
        const char* name;
        StringList runSection;
        int32_t fontSize, leftMargin, rightMargin;
    } cases[] = {
        {"font size 0", {"[@$000000FF  !]text"}, 0, 0, 0},
        {"font size 10000", {"[@$000000FF  !]text"}, 10000, 0, 0},
        {"huge margins", {"[@$000000FF  !]some text"}, 46, INT32_MAX, INT32_MAX},
        {"negative margins", {"[@$000000FF  !]some text"}, 46, INT32_MIN, -5},
        {"non-hex colour", {"[@$0000XYZW  !]text[!SECTIONEND@]"}, 46, 0, 0},
        {"no end marker", {"[@$000000FF  !]text", "more"}, 46, 0, 0},
        {"header inside text", {"[@$000000FF  !]te[@$xt and more"}, 46, 0, 0},
        {"megabyte line", {megabyte}, 46, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.FontSize = c.fontSize;
        m_settings.LeftMargin = c.leftMargin;
        m_settings.RightMargin = c.rightMargin;
        m_settings.Centered = true;
        LayOut(c.runSection);
        EXPECT_GE(m_presentation.LineHeight, 1);
        EXPECT_LE(m_presentation.LineHeight, kHeight);
        for (const double position :
             {0.0, m_presentation.ContentHeight / 2.0, double(m_presentation.ContentHeight)}) {
            const Frame frame = RenderAt(position);
            for (int y = 0; y < kHeight; y += 3) {
                for (int x = 0; x < kWidth; x += 3) {
                    const QRgb pixel = frame.At(x, y);
                    ASSERT_TRUE(IsBlendOf(pixel, RgbOf(kGrey), RgbOf(kRed)) ||
                                IsBlendOf(pixel, RgbOf(kGrey), RgbOf(0xFFFFFF)))
                        << x << "," << y << " at " << position;
                }
            }
            // Only the lines near the screen hold textures, however long the script.
            EXPECT_LE(LoadedLineCount(m_presentation),
                      3 * std::size_t(kHeight / m_presentation.LineHeight + 3));
        }
    }
}

// Margins from a file that leave no room, or push the text off the screen, are narrowed so that
// the text shows rather than a blank screen.
TEST_F(PresentationGlTest, MarginsThatLeaveNoRoomStillShowTheText) {
    struct Case {
        int32_t leftMargin, rightMargin;
    } cases[] = {{5000, 0}, {0, 5000}, {-100000, 0}, {100000, -100000}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.leftMargin << ", " << c.rightMargin);
        m_settings.LeftMargin = c.leftMargin;
        m_settings.RightMargin = c.rightMargin;
        LayOut({"[@$000000FF  !]Hello there"});
        const Frame frame = RenderAt(PositionFor(0, 100));
        int redPixels = 0;
        for (int y = 100; y < 100 + m_presentation.LineHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) redPixels += frame.At(x, y) == RgbOf(kRed) ? 1 : 0;
        }
        EXPECT_GT(redPixels, 20) << "the text does not show";
    }
}

// Once the presentation runs, the lines a frame shows were painted ahead on the worker thread:
// frames only upload and draw, in either direction and at the fastest speed, and the picture
// is the one the frame would show had it painted the lines itself.
TEST_F(PresentationGlTest, FramesShowLinesPaintedAheadAndPaintNoneThemselves) {
    StringList runs;
    for (int line = 0; line < 150; ++line) {
        // As the editor writes a run that ends with a line break.
        runs.push_back("[@$000000FF  !]Line " + std::to_string(line) + " of the script" +
                       std::string(std::size_t(line % 7), '!'));
        runs.push_back("[!SECTIONEND@]");
    }
    LayOut(runs);
    LayOutAheadFor(m_presentation,
                   std::chrono::seconds(30));  // the whole script, so both passes span it
    ASSERT_EQ(m_presentation.LineTiles.size(), 150u);
    const double step = SpeedOfKey('9') / 60.0;  // one frame at 60 frames a second
    const std::size_t bound = 3 * std::size_t(kHeight / m_presentation.LineHeight + 3);
    struct Pass {
        int32_t direction;
        double from, to;
    } passes[] = {{+1, 0, double(m_presentation.ContentHeight)},
                  {-1, double(m_presentation.ContentHeight), 0}};
    const double middle = PositionFor(75, kHeight / 2);
    Frame ahead;
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.direction);
        m_scroll.Direction = pass.direction;
        for (double position = pass.from; pass.direction * (pass.to - position) > 0;
             position += pass.direction * step) {
            if (ahead.rgba.empty() && position >= middle) {
                ahead = RenderAt(middle);
            } else {
                m_scroll.ScrollPosition = position;
                RenderFrame(m_presentation);
            }
            WaitForLinesPaintedAhead(m_presentation);  // the worker's time between two frames
            ASSERT_LE(LoadedLineCount(m_presentation), bound) << position;
        }
    }
    EXPECT_EQ(LinesPaintedInFrames(m_presentation), 0u);

    LayOut(runs);  // afresh: the frame paints the lines itself
    const Frame painted = RenderAt(middle);
    EXPECT_GT(LinesPaintedInFrames(m_presentation), 0u);
    EXPECT_TRUE(ahead.rgba == painted.rgba);
}

// The frames draw the tiles one to one at whole pixels, where nearest-texel sampling shows
// exactly what linear filtering would, at a fraction of its cost in a software renderer.
TEST_F(PresentationGlTest, NearestSamplingShowsThePictureLinearFilteringWould) {
    LayOut({"[@$000000FF I!]Wavy ~~~ text, italic or not", "[!SECTIONEND@]",
            "[@$0000FF00B !]and bold @@@ lines[!SECTIONEND@]"});
    for (const double position : {PositionFor(0, 500) + 0.4, PositionFor(1, 7) - 0.4}) {
        SCOPED_TRACE(position);
        const Frame nearest = RenderAt(position);
        for (const TOpenGLTileBitmap& tiles : m_presentation.LineTiles) {
            for (const uint32_t texture : tiles.Textures()) {
                if (texture == 0) continue;
                glBindTexture(GL_TEXTURE_2D, texture);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            }
        }
        const Frame linear = RenderAt(position);
        EXPECT_TRUE(nearest.rgba == linear.rgba);
        LayOut({"[@$000000FF I!]Wavy ~~~ text, italic or not", "[!SECTIONEND@]",
                "[@$0000FF00B !]and bold @@@ lines[!SECTIONEND@]"});
    }
}

// Every frame sets all the GL state it draws with, so nothing that other drawing left behind
// changes its picture.
TEST_F(PresentationGlTest, AFrameDrawsTheSamePictureWhateverStateWasLeftBehind) {
    LayOut({"[@$000000FF I!]Wavy ~~~ text, italic or not", "[!SECTIONEND@]",
            "[@$0000FF00B !]and bold @@@ lines[!SECTIONEND@]"});
    m_presentation.overlays.cue = {true, 40};
    m_scroll.SpeedNoticeLeft = 1000;
    const double position = PositionFor(0, 400);
    const Frame clean = RenderAt(position);
    struct Case {
        const char* name;
        void (*leave)();
    } cases[] = {
        {"blending on",
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_ONE, GL_ONE);
         }},
        {"a tinted colour", [] { glColor4f(1, 0, 0, 0.5f); }},
        {"texturing off", [] { glDisable(GL_TEXTURE_2D); }},
        {"moved matrices",
         [] {
             glMatrixMode(GL_MODELVIEW);
             glTranslatef(50, 30, 0);
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
         }},
        {"a small viewport", [] { glViewport(0, 0, 100, 100); }},
        {"another clear colour", [] { glClearColor(1, 0, 1, 1); }},
        {"a scissor box over a cleared picture",
         [] {
             glClearColor(1, 0, 1, 1);
             glClear(GL_COLOR_BUFFER_BIT);
             glEnable(GL_SCISSOR_TEST);
             glScissor(0, 0, 300, 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glPushAttrib(GL_ALL_ATTRIB_BITS);  // each case on its own
        c.leave();
        EXPECT_TRUE(RenderAt(position).rgba == clean.rgba);
        glPopAttrib();
    }
}

// Puts a frame read back into the back buffer, pixel for pixel.
void PutBackBuffer(const Frame& frame) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    glPopAttrib();
}

// Where two frames differ: how many pixels, and the first of them from the top.
std::string Difference(const Frame& a, const Frame& b) {
    int count = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            if (count++ == 0) first = " first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return std::to_string(count) + " pixels differ" + first;
}

// Frames built on the previous one (moved by the scroll, the new rows and the overlays drawn)
// show exactly the picture a frame drawn whole shows: scrolling on and back by a row, by a few
// and by most of a screen while lines are painted ahead, released and brought back, after a
// jump, mirrored every way, with the speed notice coming, changing and going, with the reading
// cue, and through a blank. Each frame is swapped, so the next is built on what the swap left.
TEST_F(PresentationGlTest, FramesBuiltOnTheLastOneShowThePictureDrawnWhole) {
    StringList runs;
    for (int line = 0; line < 400; ++line) {
        runs.push_back("[@$000000FF  !]Line " + std::to_string(line) + " [@$00FF0000 I!]in blue" +
                       std::string(std::size_t(line % 9), '#') + " [@$00000000B !]and black");
        runs.push_back("[!SECTIONEND@]");
    }
    m_settings.FontColor = 0x00FFFF;
    LayOut(runs);
    const int32_t h = m_presentation.LineHeight;
    enum class Change { kNone, kNotice, kFasterNotice, kNoNotice, kCue, kNoCue, kBlank, kShow };
    struct Step {
        int64_t move;  // pixels, on when positive
        Change change;
    };
    std::vector<Step> steps = {{0, Change::kNone},  {1, Change::kNone}, {3, Change::kNone},
                               {0, Change::kNone},  {h, Change::kNone}, {-1, Change::kNone},
                               {-17, Change::kNone}};
    // On by more than a screenful, in steps of a good part of one, then back the same way: lines
    // are released behind and painted ahead, then brought back after the change of direction.
    for (int i = 0; i < 6; ++i) steps.push_back({kHeight / 3 + 7, Change::kNone});
    for (int i = 0; i < 6; ++i) steps.push_back({-(kHeight / 3 + 5), Change::kNone});
    const std::vector<Step> overlays = {
        {3 * kHeight, Change::kNone},  // a jump
        {2, Change::kNotice},
        {5, Change::kNone},
        {-9, Change::kNone},
        {4, Change::kFasterNotice},
        {1, Change::kNone},
        {2, Change::kNoNotice},
        {3, Change::kCue},
        {kHeight - 1, Change::kNone},
        {-6, Change::kNotice},
        {-40, Change::kNone},
        {7, Change::kNoCue},
        {0, Change::kBlank},
        {5, Change::kNone},
        {2, Change::kShow},
        {-3, Change::kNoNotice},
        {11, Change::kNone},
    };
    steps.insert(steps.end(), overlays.begin(), overlays.end());

    struct Mirror {
        bool horizontal, vertical;
    } mirrors[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Mirror& mirror : mirrors) {
        SCOPED_TRACE("mirrored " + std::to_string(mirror.horizontal) +
                     std::to_string(mirror.vertical));
        m_settings.FlipHorizontal = mirror.horizontal;
        m_settings.FlipVertical = mirror.vertical;
        m_scroll = ScrollState{};
        m_presentation.overlays.cue.shown = false;
        m_scroll.ScrollPosition = 2.0 * kHeight + 0.3;
        RequestFullRedraw(m_presentation);
        const uint64_t shiftedBefore = m_presentation.frames.framesShifted;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            m_scroll.ScrollPosition += double(step.move);
            if (step.move != 0) m_scroll.Direction = step.move > 0 ? +1 : -1;
            switch (step.change) {
                case Change::kNone:
                    break;
                case Change::kNotice:
                    m_scroll.Speed = 28;
                    m_scroll.SpeedNoticeLeft = 1000;
                    break;
                case Change::kFasterNotice:
                    m_scroll.Speed = 31;
                    break;
                case Change::kNoNotice:
                    m_scroll.SpeedNoticeLeft = 0;
                    break;
                case Change::kCue:
                    m_presentation.overlays.cue = {true, 33};
                    break;
                case Change::kNoCue:
                    m_presentation.overlays.cue.shown = false;
                    break;
                case Change::kBlank:
                    m_scroll.Blank = true;
                    break;
                case Change::kShow:
                    m_scroll.Blank = false;
                    break;
            }
            RenderNextFrame(m_presentation, false);
            const Frame built = ReadBackBuffer();
            RenderFrame(m_presentation);
            const Frame whole = ReadBackBuffer();
            ASSERT_TRUE(built.rgba == whole.rgba) << Difference(built, whole);
            // The next frame is built on this one, as it went through the swap.
            PutBackBuffer(built);
            glutSwapBuffers();
        }
        ASSERT_EQ(m_presentation.frames.shiftWorks, std::optional<bool>(true));
        // All but the first frame, the jump, the changes of the overlays and the blank.
        EXPECT_GE(m_presentation.frames.framesShifted - shiftedBefore, 20u);
    }
}

// A frame whose picture would not change is not drawn (nor swapped) where the frames are paced
// by a timer; with swap pacing, or with LUMACUE_FULL_REDRAW=1, every frame is drawn, the latter
// always whole.
TEST_F(PresentationGlTest, OnlyAChangedPictureIsDrawn) {
    StringList runs;
    for (int line = 0; line < 60; ++line) {
        runs.push_back("[@$000000FF  !]Line " + std::to_string(line));
        runs.push_back("[!SECTIONEND@]");
    }
    LayOut(runs);
    const double start = 2.0 * kHeight;
    enum class Drawn { kNot, kWhole, kMoved };
    struct Step {
        const char* name;
        double position;
        bool mayKeep;
        bool blank;
        bool forced;
        Drawn expected;
    } steps[] = {
        {"the first frame", start, true, false, false, Drawn::kWhole},
        // The driver is tested after the first picture, which leaves the buffer undefined.
        {"the driver tested", start, true, false, false, Drawn::kWhole},
        {"the same position", start, true, false, false, Drawn::kNot},
        {"less than a pixel on", start + 0.4, true, false, false, Drawn::kNot},
        {"a pixel on", start + 1, true, false, false, Drawn::kMoved},
        {"paced by the swap", start + 1, false, false, false, Drawn::kWhole},
        {"blanked", start + 1, true, true, false, Drawn::kWhole},
        {"blank, moving", start + 9, true, true, false, Drawn::kNot},
        {"shown again", start + 9, true, false, false, Drawn::kWhole},
        {"forced, the same position", start + 9, true, false, true, Drawn::kWhole},
        {"forced, a pixel on", start + 10, true, false, true, Drawn::kWhole},
        {"no longer forced", start + 11, true, false, false, Drawn::kMoved},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.forced) {
            setenv("LUMACUE_FULL_REDRAW", "1", 1);
        } else {
            unsetenv("LUMACUE_FULL_REDRAW");
        }
        m_scroll.ScrollPosition = step.position;
        m_scroll.Blank = step.blank;
        const FrameHistory before = m_presentation.frames;
        const bool drawn = RenderNextFrame(m_presentation, step.mayKeep);
        const FrameHistory& after = m_presentation.frames;
        EXPECT_EQ(drawn, step.expected != Drawn::kNot);
        EXPECT_EQ(after.framesFull - before.framesFull, step.expected == Drawn::kWhole ? 1u : 0u);
        EXPECT_EQ(after.framesShifted - before.framesShifted,
                  step.expected == Drawn::kMoved ? 1u : 0u);
        EXPECT_EQ(after.framesKept - before.framesKept, step.expected == Drawn::kNot ? 1u : 0u);
        if (drawn) glutSwapBuffers();
    }
    unsetenv("LUMACUE_FULL_REDRAW");
}

// The driver's test passes on this display's software renderer, and the pattern it draws (and
// shows once) is the background to within one step of each channel: nobody sees it.
TEST_F(PresentationGlTest, TheDriversTestPassesUnseen) {
    for (const TColor back : {kGrey, TColor{0xFFFFFF}, TColor{0x000000}, TColor{0x123456}}) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(DriverMovesFrames(kWidth, kHeight, uint32_t(back)));
        // The pattern, moved about by the test's copies.
        const Frame shown = ReadBackBuffer();
        const QRgb expected = RgbOf(back);
        int offBackground = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const QRgb pixel = shown.At(x, y);
                ASSERT_LE(std::abs(qRed(pixel) - qRed(expected)), 1) << x << "," << y;
                ASSERT_LE(std::abs(qGreen(pixel) - qGreen(expected)), 1) << x << "," << y;
                ASSERT_LE(std::abs(qBlue(pixel) - qBlue(expected)), 1) << x << "," << y;
                if (pixel != expected) ++offBackground;
            }
        }
        EXPECT_GT(offBackground, kWidth * kHeight / 2);  // the pattern did show
    }
}

QImage PatternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 0x40 + x / 2));
    }
    return image;
}

TEST_F(PresentationGlTest, TileBitmapUploadsItsTilesAndReplacesThem) {
    const QImage image = PatternImage(300, 200);
    TOpenGLTileBitmap tiles;
    tiles.LoadFromBitmap(&image);
    ASSERT_EQ(tiles.Grid(), (TileGrid{3, 2}));
    ASSERT_EQ(tiles.Textures().size(), 6u);
    const BgraRows rows{image.constBits(), image.bytesPerLine(), 300, 200};
    std::vector<uint8_t> expected(kTileBufferBytes), uploaded(kTileBufferBytes);
    for (int32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CutTile(rows, tiles.Grid(), i, expected.data());
        glBindTexture(GL_TEXTURE_2D, tiles.Textures()[std::size_t(i)]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, uploaded.data());
        // The fourth byte is alpha, which RGB32 sets to 0xFF; compare colour bytes only.
        for (std::size_t b = 0; b < kTileBufferBytes; ++b) {
            if (b % 4 != 3) {
                ASSERT_EQ(uploaded[b], expected[b]) << b;
            }
        }
    }

    const std::vector<uint32_t> first = tiles.Textures();
    const QImage small = PatternImage(10, 10);
    tiles.LoadFromBitmap(&small);
    EXPECT_EQ(tiles.Textures().size(), 1u);
    for (const uint32_t name : first) {
        if (name != tiles.Textures()[0]) {
            EXPECT_FALSE(glIsTexture(name)) << name;
        }
    }
    QImage partlyBlank(300, 100, QImage::Format_RGB32);
    partlyBlank.fill(qRgb(1, 2, 3));
    partlyBlank.setPixel(200, 50, qRgb(9, 9, 9));
    tiles.LoadFromBitmap(&partlyBlank, qRgb(1, 2, 3));
    ASSERT_EQ(tiles.Textures().size(), 3u);
    EXPECT_EQ(tiles.Textures()[0], 0u);
    EXPECT_NE(tiles.Textures()[1], 0u);
    EXPECT_EQ(tiles.Textures()[2], 0u);
    EXPECT_EQ(tiles.UploadedCount(), 1u);

    const QImage empty(0, 5, QImage::Format_RGB32);
    for (const QImage* none : {static_cast<const QImage*>(nullptr), &empty}) {
        tiles.LoadFromBitmap(none);
        EXPECT_TRUE(tiles.Textures().empty());
    }
}

TEST_F(PresentationGlTest, TileBitmapDrawsOneToOneAndOnlyOverItsOwnPixels) {
    const QImage image = PatternImage(300, 200);
    TOpenGLTileBitmap tiles;
    tiles.LoadFromBitmap(&image);
    SetupRenderState(m_presentation);  // unmirrored, on grey
    glClear(GL_COLOR_BUFFER_BIT);
    tiles.Draw(0, 10, TileWidth, TileHeight);
    const Frame frame = ReadBackBuffer();
    const QRgb grey = frame.At(1000, 500);
    for (int y = 0; y < 10 + 2 * TileHeight + 5; ++y) {
        for (int x = 0; x < 3 * TileWidth + 5; ++x) {
            const bool inside = x < 300 && y >= 10 && y < 210;
            ASSERT_EQ(frame.At(x, y), inside ? image.pixel(x, y - 10) | 0xFF000000u : grey)
                << x << "," << y;
        }
    }
}

TEST_F(PresentationGlTest, ReshapeToZeroHeightKeepsOneRowAndTheScreenSize) {
    ReshapeWindow(m_presentation.window, 640, 0);
    RenderFrame(m_presentation);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 640, 1}));
    EXPECT_EQ(m_presentation.ScreenWidth, kWidth);
    EXPECT_EQ(m_presentation.ScreenHeight, kHeight);
}

TEST(PresentationStart, AFailedLayoutGivesTheScreenBack) {
    TestApplication();
    Presentation presentation;
    presentation.ScreenWidth = kWidth;
    presentation.ScreenHeight = kHeight;
    EXPECT_THROW(PreparePresentation(presentation, [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(glutGetWindow(), 0);
    EXPECT_TRUE(presentation.LineTiles.empty());

    presentation.PresentationScript = {"[@$000000FF  !]again"};
    PreparePresentation(presentation, [&] {
        BuildLineTiles(presentation, presentation.ScriptSettings, presentation.PresentationScript);
    });
    EXPECT_NE(glutGetWindow(), 0);
    EXPECT_EQ(presentation.LineTiles.size(), 1u);
    FreeLineTiles(presentation);
    ClosePresentationWindow(presentation.window);
    EXPECT_EQ(glutGetWindow(), 0);
}

// A presentation laid out on its window, whose first frame reads the time from `clock`.
void DisplayFirstFrameWithClock(std::function<uint64_t()> clock) {
    TestApplication();
    Presentation presentation;
    presentation.ScreenWidth = kWidth;
    presentation.ScreenHeight = kHeight;
    OpenPresentationWindow(presentation);
    BuildLineTiles(presentation, presentation.ScriptSettings, StringList{"[@$000000FF  !]text"});
    presentation.clock = std::move(clock);
    DisplayFrame(presentation);
}

// A frame that fails must not unwind through GLUT's C loop: the presentation ends at once with
// exit code 1 and says why on standard error.
TEST(PresentationFrame, AFailingFrameEndsThePresentationWithExitCode1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of this one
    struct Case {
        const char* name;
        std::function<uint64_t()> clock;
        const char* message;
    } cases[] = {
        {"out of memory", []() -> uint64_t { throw std::bad_alloc(); },
         "the presentation stopped: std::bad_alloc"},
        {"not a standard exception", []() -> uint64_t { throw 42; },
         "the presentation stopped: unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(DisplayFirstFrameWithClock(c.clock), testing::ExitedWithCode(1), c.message);
    }
}

// The small progress display in the lower right corner sits in a strip at the right edge that the
// text keeps clear of, so it never covers a word; the bar fills as the script is read.
TEST_F(PresentationGlTest, TheProgressDisplayHasACornerStripTheTextKeepsClearOf) {
    m_settings.FontColor = kRed;
    StringList script;
    for (int line = 0; line < 40; ++line) {
        script.push_back("[@$000000FF  !]" + std::string(300, 'H') + "[!SECTIONEND@]");
    }
    const int strip = ProgressStripWidth(kHeight);
    ASSERT_GT(strip, 40);
    ASSERT_LT(strip, kWidth / 8);
    // Pixels in the font colour: the text's left of the strip, the display's in it.
    const auto inkOf = [](const Frame& frame, int left, int right, int top, int bottom) {
        Ink ink;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (frame.At(x, y) != RgbOf(kGrey)) ink.Add(x, y);
            }
        }
        return ink;
    };
    for (const ProgressDisplay display : {ProgressDisplay::kBar, ProgressDisplay::kTimeLeft}) {
        SCOPED_TRACE(int(display));
        FreeProgress(m_presentation.progress);
        m_presentation.progress.display = display;
        LayOut(script);
        const int32_t lineHeight = m_presentation.LineHeight;
        const double start = ReadingStartPosition(lineHeight, kHeight, kHeight / 3);
        m_scroll.Speed = 50;
        const Frame atStart = RenderAt(start);
        const double half = 0.5 * double(PresentationLineCount(m_presentation)) * lineHeight;
        const Frame later = RenderAt(start + half);
        for (const Frame* frame : {&atStart, &later}) {
            // The text reaches up to the strip, and into it nowhere.
            EXPECT_GT(inkOf(*frame, kWidth - strip - 100, kWidth - strip, 0, kHeight).count, 100);
            EXPECT_EQ(inkOf(*frame, kWidth - strip, kWidth, 0, kHeight - strip).count, 0);
            const Ink corner = inkOf(*frame, kWidth - strip, kWidth, kHeight - strip, kHeight);
            EXPECT_GT(corner.count, 20);
            EXPECT_LT(corner.bottom, kHeight - 2);
            EXPECT_LT(corner.right, kWidth - 2);
        }
        if (display == ProgressDisplay::kBar) {
            // About half read: the bar holds many more pixels of the font colour.
            const auto filled = [&](const Frame& frame) {
                int count = 0;
                for (int y = kHeight - strip; y < kHeight; ++y) {
                    for (int x = kWidth - strip; x < kWidth; ++x)
                        count += frame.At(x, y) == RgbOf(kRed);
                }
                return count;
            };
            EXPECT_GT(filled(later), filled(atStart) + 100);
        }
    }
    // Without it the text runs on to the right margin the script asks for.
    FreeProgress(m_presentation.progress);
    m_presentation.progress.display = ProgressDisplay::kOff;
    LayOut(script);
    const Frame plain =
        RenderAt(ReadingStartPosition(m_presentation.LineHeight, kHeight, kHeight / 3));
    EXPECT_GT(inkOf(plain, kWidth - strip, kWidth, 0, kHeight - strip).count, 100);
}

}  // namespace
