/*
 * Checks LinePainter, which sizes a font to the screen and paints one laid-out screen line into a
 * QImage. Tests lay out short scripts with LayoutScript, using the painter as the text measurer.
 * They then paint a screen line and inspect its pixels through InkOf: run colours, the left
 * margin, multi-byte characters, and text placed far outside the bitmap.
 */
#include "presenter/line_painter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/presenter/pixel_checks.h"
#include "tests/presenter/qt_test_application.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// Collects pixels that differ from `back` into an Ink, whose count and left, right and top extents
// the tests read. Alpha is forced opaque on both sides, so only colour counts. With `exact`,
// pixels other than `only` are skipped as well, so anti-aliased edges are not counted as a run's
// ink.
Ink InkOf(const QImage& image, QRgb back, QRgb only = 0, bool exact = false) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (pixel == (back | 0xFF000000u) || (exact && pixel != (only | 0xFF000000u))) continue;
            ink.Add(x, y);
        }
    }
    return ink;
}

class LinePainterTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    // Expects exactly one screen line and paints it; copy() hands back a deep copy of the pixels,
    // and m_layout keeps the layout in the fixture.
    QImage PaintOnly(LinePainter& painter, const StringList& runSection, LayoutSettings settings) {
        m_layout = LayoutScript(SeparateRunMarkup(runSection), {0xFFFFFF}, settings, painter);
        EXPECT_EQ(m_layout.screenLines.size(), 1u);
        return painter.Paint(m_layout, m_layout.screenLines.at(0)).copy();
    }

    ScriptLayout m_layout;
};

TEST_F(LinePainterTest, FitsTheFontToSizeAndScreen) {
    // The cases are a normal size, zero, a negative size, a far too large size, a font taller than
    // its screen and a one-pixel screen. Only when the size has not dropped to its floor of 1 must
    // the line also fit the screen.
    struct Case {
        int32_t fontSize, screenHeight;
    } cases[] = {{46, 1080}, {0, 1080}, {-3, 1080}, {10000, 1080}, {127, 120}, {46, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " on " + std::to_string(c.screenHeight));
        LinePainter painter(640, c.screenHeight, c.fontSize, kGrey);
        EXPECT_GE(painter.PointSize(), 1);
        EXPECT_GE(painter.LineHeight(), 1);
        if (painter.PointSize() > 1) {
            EXPECT_LE(painter.LineHeight(), c.screenHeight);
        }
    }
    LinePainter normal(640, 1080, 46, kGrey), huge(640, 1080, 10000, kGrey);
    EXPECT_EQ(normal.PointSize(), 46);
    // 1080 * 8 / 10 is 864 pixels.
    EXPECT_GT(huge.LineHeight(), 1080 * 8 / 10);  // as large as fits, not just small
    // A size below 1 draws at the default size, as the editor shows such a script.
    for (const int32_t unusable : {0, -3, INT32_MIN}) {
        SCOPED_TRACE(unusable);
        EXPECT_EQ(LinePainter(640, 1080, unusable, kGrey).LineHeight(), normal.LineHeight());
    }
}

TEST_F(LinePainterTest, PaintsEachRunInItsColourOnTheBackground) {
    LinePainter painter(800, 1080, 46, kGrey);
    // The settings give an 800-pixel width and a 20-pixel left margin. The red run comes first, so
    // all red ink must lie left of the blue.
    const QImage image =
        PaintOnly(painter, {"[@$000000FF  !]HHH [@$00FF0000B !]HHH"}, {800, 20, 0, false});
    ASSERT_EQ(image.height(), painter.LineHeight());
    const Ink red = InkOf(image, RgbOf(kGrey), RgbOf(kRed), true);
    const Ink blue = InkOf(image, RgbOf(kGrey), RgbOf(kBlue), true);
    ASSERT_GT(red.count, 100);
    ASSERT_GT(blue.count, 100);
    EXPECT_GE(red.left, 20);  // the left margin
    EXPECT_LT(red.right, blue.left);
    // Anti-aliasing may blend a run's colour into the grey background, but no pixel may mix in
    // anything else.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_TRUE(IsBlendOf(pixel, RgbOf(kGrey), RgbOf(kRed)) ||
                        IsBlendOf(pixel, RgbOf(kGrey), RgbOf(kBlue)))
                << x << "," << y << " " << std::hex << pixel;
        }
    }
}

TEST_F(LinePainterTest, DrawsAMultiByteCharacterAsOneGlyph) {
    LinePainter painter(400, 1080, 46, kGrey);
    const Ink plain = InkOf(PaintOnly(painter, {"e"}, {400, 0, 0, false}), RgbOf(kGrey));
    // \xC3\xA9 is é in UTF-8. It must advance like plain e, cover the same columns within 2 pixels
    // and reach higher.
    const Ink accented = InkOf(PaintOnly(painter, {"\xC3\xA9"}, {400, 0, 0, false}), RgbOf(kGrey));
    EXPECT_EQ(painter.Advance("\xC3\xA9", {}), painter.Advance("e", {}));
    EXPECT_NEAR(accented.left, plain.left, 2);
    EXPECT_NEAR(accented.right, plain.right, 2);
    EXPECT_LT(accented.top, plain.top);  // the accent above the same letter
    // \xC3 alone is an incomplete UTF-8 sequence.
    const Ink stray = InkOf(PaintOnly(painter, {"\xC3"}, {400, 0, 0, false}), RgbOf(kGrey));
    EXPECT_GT(stray.count, 0);  // a stray byte still shows as a replacement mark
}

TEST_F(LinePainterTest, TextFarOutsideTheBitmapPaintsOnlyBackground) {
    // Margins of INT32_MAX and INT32_MIN put a 100000-character line far to either side of the
    // 400-pixel bitmap, and nothing may come back into view.
    for (const LayoutSettings& settings :
         {LayoutSettings{400, INT32_MAX, 0, false}, LayoutSettings{400, INT32_MIN, 0, false}}) {
        SCOPED_TRACE(settings.leftMargin);
        LinePainter painter(400, 1080, 46, kGrey);
        const std::string line(100000, 'w');
        m_layout = LayoutScript({{line}, {}}, {0xFFFFFF}, settings, painter);
        ASSERT_FALSE(m_layout.screenLines.empty());
        const QImage image = painter.Paint(m_layout, m_layout.screenLines.front());
        EXPECT_EQ(InkOf(image, RgbOf(kGrey)).count, 0);
    }
}

}  // namespace
