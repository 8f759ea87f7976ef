// Screen lines of scripts that Qt must shape: drawn as Qt's own text layout draws the same
// string, right-to-left lines at the right margin, runs in their colours, clusters kept whole.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "presenter/line_painter.h"
#include "tests/presenter/pixel_checks.h"
#include "tests/presenter/qt_test_application.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kPointSize = 46;

QFont ReferenceFont() {
    QFont font = QGuiApplication::font();
    font.setPointSize(kPointSize);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

struct Reference {
    QImage image;
    std::vector<QRectF> runBoxes;  // where each run's glyphs lie in the image
    std::vector<int> runGlyphs;    // how many glyphs each run has
};

// The line as Qt's own text layout draws it: one paragraph with a format per run, its left edge
// at the left margin or, for a right-to-left paragraph, its right edge at the right margin.
Reference ReferenceLine(int width, int height, int leftMargin, int rightMargin,
                        const std::vector<std::pair<QString, QTextCharFormat>>& runs,
                        bool rightToLeft) {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [runText, format] : runs) {
        formats.append({int(text.size()), int(runText.size()), format});
        text += runText;
    }
    QTextLayout layout(text, ReferenceFont());
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    const int ascent = QFontMetrics(ReferenceFont()).ascent();
    line.setPosition(QPointF(0, ascent - line.ascent()));
    const double textWidth = std::ceil(line.naturalTextWidth() - 1.0 / 64);
    const double x = rightToLeft ? width - rightMargin - textWidth : leftMargin;

    Reference reference{QImage(width, height, QImage::Format_RGB32), {}, {}};
    reference.image.fill(RgbOf(kGrey));
    QPainter painter(&reference.image);
    layout.draw(&painter, QPointF(x, 0));
    for (const auto& range : formats) {
        QRectF box;
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns(range.start, range.length)) {
            box |= run.boundingRect();
            glyphs += int(run.glyphIndexes().size());
        }
        reference.runBoxes.push_back(box.translated(x, 0));
        reference.runGlyphs.push_back(glyphs);
    }
    return reference;
}

QTextCharFormat FormatOf(TColor color, bool bold = false) {
    QTextCharFormat format;
    format.setForeground(QColor(RgbOf(color)));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// Far enough from the grey background that smoothing cannot make it a blend of any colour.
bool Distinct(QRgb pixel) {
    return std::max({std::abs(qRed(pixel) - 0x80), std::abs(qGreen(pixel) - 0x80),
                     std::abs(qBlue(pixel) - 0x80)}) > 48;
}

Ink InkOf(const QImage& image, const std::function<bool(QRgb)>& counts) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (counts(image.pixel(x, y) | 0xFF000000u)) ink.Add(x, y);
        }
    }
    return ink;
}

class ShapedTextTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    const QImage& PaintOnly(LinePainter& painter, const StringList& runSection,
                            LayoutSettings settings) {
        m_layout = LayoutScript(SeparateRunMarkup(runSection), {kWhite}, settings, painter);
        EXPECT_EQ(m_layout.screenLines.size(), 1u);
        return painter.Paint(m_layout, m_layout.screenLines.at(0));
    }

    ScriptLayout m_layout;
};

TEST_F(ShapedTextTest, DrawsEachScriptAsQtsOwnLayoutDoes) {
    struct Case {
        const char* name;
        const char* text;
        bool rightToLeft;
    } cases[] = {
        {"Hebrew", "שלום עולם", true},
        {"Arabic, joined", "مرحبا بالعالم", true},
        {"Persian after a digit", "۱ سلام دنیا", true},
        {"Hebrew with a Latin word", "שלום Lumacue עולם", true},
        {"Latin with an Arabic word", "say مرحبا now", false},
        {"Devanagari conjuncts", "नमस्ते दुनिया", false},
        {"combining marks", "a\u0301\u0323 o\u0308\u0304", false},
        {"emoji sequences", "👋🏽 🇩🇪 👨‍👩‍👧", false},
        {"Latin", "Teleprompter", false},
    };
    constexpr int kWidth = 900, kLeft = 30, kRight = 50;
    LinePainter painter(kWidth, 1080, kPointSize, kGrey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage& image = PaintOnly(painter, {c.text}, {kWidth, kLeft, kRight, false});
        EXPECT_EQ(m_layout.screenLines[0].rightToLeft, c.rightToLeft);
        const Reference reference =
            ReferenceLine(kWidth, painter.LineHeight(), kLeft, kRight,
                          {{QString::fromUtf8(c.text), FormatOf(kWhite)}}, c.rightToLeft);
        ASSERT_EQ(image.size(), reference.image.size());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                differing += image.pixel(x, y) != reference.image.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);

        const Ink ink = InkOf(image, [](QRgb pixel) { return pixel != RgbOf(kGrey); });
        ASSERT_GT(ink.count, 100);
        if (c.rightToLeft) {
            EXPECT_LE(ink.right, kWidth - kRight);
            EXPECT_GT(ink.right, kWidth - kRight - painter.LineHeight() / 3);
        } else {
            EXPECT_GE(ink.left, kLeft - 2);
            EXPECT_LT(ink.left, kLeft + painter.LineHeight() / 3);
        }
    }
}

TEST_F(ShapedTextTest, ColoursEachRunOfAMixedLineWithinItsGlyphs) {
    // Latin bold in red, Arabic regular in green, a waving hand with a skin tone in blue.
    constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
    const QString latin = "Read ", arabic = QString::fromUtf8("مرحبا "), emoji = "👋🏽";
    LinePainter painter(900, 1080, kPointSize, kGrey);
    const QImage image = PaintOnly(painter,
                                   {"[@$000000FFB !]" + latin.toStdString() + "[@$0000FF00  !]" +
                                    arabic.toStdString() + "[@$00FF0000  !]" + emoji.toStdString()},
                                   {900, 20, 20, false})
                             .copy();
    const Reference reference = ReferenceLine(
        900, painter.LineHeight(), 20, 20,
        {{latin, FormatOf(kRed, true)}, {arabic, FormatOf(kGreen)}, {emoji, FormatOf(kBlue)}},
        false);
    ASSERT_EQ(reference.runGlyphs.size(), 3u);
    EXPECT_EQ(reference.runGlyphs[2], 1);  // the hand and its skin tone are one glyph

    const TColor colours[] = {kRed, kGreen};
    for (std::size_t run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const QRectF box = reference.runBoxes[run].adjusted(-1, -1, 1, 1);
        const Ink ink = InkOf(image, [&](QRgb pixel) {
            return Distinct(pixel) && IsBlendOf(pixel, RgbOf(kGrey), RgbOf(colours[run]));
        });
        ASSERT_GT(ink.count, 200);
        EXPECT_GE(ink.left, box.left());
        EXPECT_LE(ink.right, box.right());
    }
    // The emoji draws in its own colours, as one glyph in its own box, and nothing is drawn
    // outside the three boxes.
    const QRectF emojiBox = reference.runBoxes[2].adjusted(-1, -1, 1, 1);
    const Ink colourful = InkOf(image, [&](QRgb pixel) {
        return Distinct(pixel) && !IsBlendOf(pixel, RgbOf(kGrey), RgbOf(kRed)) &&
               !IsBlendOf(pixel, RgbOf(kGrey), RgbOf(kGreen));
    });
    ASSERT_GT(colourful.count, 200);
    EXPECT_GE(colourful.left, emojiBox.left());
    EXPECT_LE(colourful.right, emojiBox.right());
    EXPECT_LT(emojiBox.width(), 1.5 * painter.LineHeight());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == (RgbOf(kGrey) | 0xFF000000u)) continue;
            const QPointF point(x + 0.5, y + 0.5);
            const bool inABox = std::any_of(
                reference.runBoxes.begin(), reference.runBoxes.end(),
                [&](const QRectF& box) { return box.adjusted(-1, -1, 1, 1).contains(point); });
            ASSERT_TRUE(inABox) << x << "," << y;
        }
    }
}

// The UTF-16 offsets where QTextBoundaryFinder puts grapheme boundaries, as byte offsets.
std::vector<std::size_t> GraphemeBoundaries(const std::string& text) {
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    std::vector<std::size_t> bytes;
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary()) {
        bytes.push_back(std::size_t(string.left(at).toUtf8().size()));
    }
    return bytes;
}

TEST_F(ShapedTextTest, WrapsAtTheLastSpaceThatFitsOrBetweenGraphemes) {
    // Thai and Hindi written without spaces; their vowel signs take room of their own
    // (SARA AM, the AA and O signs) and belong to the letter before them.
    std::string arabic, thai, hindi;
    for (int i = 0; i < 12; ++i) arabic += "مرحبا بالعالم في البرنامج ";
    for (int i = 0; i < 12; ++i) thai += "สวัสดีน้ำดำทำงานที่น่ารักกำลังจำ";
    for (int i = 0; i < 12; ++i) hindi += "नमस्कारदुनियाकोप्रणामहमारागानाकोमो";
    struct Case {
        const char* name;
        const std::string& text;
        bool breaksAtSpaces;
    } cases[] = {{"Arabic", arabic, true}, {"Thai", thai, false}, {"Hindi", hindi, false}};
    constexpr int32_t kWidth = 700, kLeft = 40, kRight = 60;
    constexpr int64_t kAvailable = kWidth - kLeft - kRight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePainter painter(kWidth, 1080, kPointSize, kGrey);
        const ScriptLayout layout =
            LayoutScript({{c.text}, {}}, {kWhite}, {kWidth, kLeft, kRight, false}, painter);
        ASSERT_GT(layout.screenLines.size(), 3u);
        const std::vector<std::size_t> graphemes = GraphemeBoundaries(c.text);
        for (std::size_t i = 0; i < layout.screenLines.size(); ++i) {
            SCOPED_TRACE(i);
            const ScreenLine& line = layout.screenLines[i];
            const bool last = i + 1 == layout.screenLines.size();
            EXPECT_TRUE(std::binary_search(graphemes.begin(), graphemes.end(), line.end));
            const int64_t width = painter.ShapedWidth(ScreenLineText(layout, line));
            EXPECT_LE(width, kAvailable);
            if (c.breaksAtSpaces) {
                EXPECT_TRUE(line.rightToLeft);
                EXPECT_EQ(line.x, kWidth - kRight - width);
                if (last) continue;
                EXPECT_EQ(c.text[line.end - 1], ' ');
                // The next word would not have fitted.
                ScreenLine longer = line;
                longer.end = c.text.find(' ', line.end) + 1;
                EXPECT_GT(painter.ShapedWidth(ScreenLineText(layout, longer)), kAvailable);
            } else {
                EXPECT_EQ(line.x, kLeft);
                if (last) continue;
                ScreenLine longer = line;
                longer.end = *std::upper_bound(graphemes.begin(), graphemes.end(), line.end);
                EXPECT_GT(painter.ShapedWidth(ScreenLineText(layout, longer)), kAvailable);
            }
            const Ink ink = InkOf(painter.Paint(layout, line),
                                  [](QRgb pixel) { return pixel != RgbOf(kGrey); });
            ASSERT_GT(ink.count, 0);
            EXPECT_GE(ink.left, kLeft - 2);
            EXPECT_LE(ink.right, kWidth - kRight + 2);
        }
    }
}

// A grapheme cluster can be made endless (emoji joined by thousands of ZWJs, a letter under
// thousands of accents); such a cluster shows as its first few units, so that its line fits the
// screen and costs no more to measure and paint than an ordinary one. Its bytes all stay laid out.
TEST_F(ShapedTextTest, AnEndlessClusterShowsAsItsFirstUnits) {
    std::string joined = "\xF0\x9F\x91\xA9";                                  // WOMAN
    for (int i = 0; i < 2000; ++i) joined += "\xE2\x80\x8D\xF0\x9F\x91\xA9";  // ZWJ WOMAN
    std::string accented = "a";
    for (int i = 0; i < 5000; ++i) accented += "\xCC\x81";  // COMBINING ACUTE ACCENT
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {{"joined emoji", "Before " + joined + " after"},
                 {"accents", "Before " + accented + " after"}};
    constexpr int32_t kWidth = 1920, kLeft = 40, kRight = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinePainter painter(kWidth, 1080, kPointSize, kGrey);
        const ScriptLayout layout =
            LayoutScript({{c.text}, {}}, {kWhite}, {kWidth, kLeft, kRight, false}, painter);
        ASSERT_EQ(layout.screenLines.size(), 1u);
        const ScreenLine& line = layout.screenLines[0];
        EXPECT_EQ(line.end, c.text.size());
        EXPECT_LE(painter.ShapedWidth(ScreenLineText(layout, line)), kWidth - kLeft - kRight);
        const Ink ink =
            InkOf(painter.Paint(layout, line), [](QRgb pixel) { return pixel != RgbOf(kGrey); });
        ASSERT_GT(ink.count, 0);
        EXPECT_GE(ink.left, kLeft - 2);
        EXPECT_LE(ink.right, kWidth - kRight + 2);
    }
}

}  // namespace
