/*
 * Tests script layout. Run-section lines are split into text lines and style changes keyed by
 * 1-based byte positions over the text joined with two-byte line breaks. LayoutScript then wraps
 * each line into screen slices by the widths a TextMeasurer gives, and records each slice's source
 * range, position and x. StyleCursor finds the style in force at a position, CenteredX places a
 * centred slice, and ContentHeightOf and FitFontSize size the scroll and the font. FakeMeasurer
 * makes widths predictable and logs each call, so tests can see which style drew each character.
 */
#include "presenter/core/line_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;

// The markup headers below write these same values as eight hex digits, so $000000FF comes out as
// kRed and $00FFFFFF as kWhite.
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
// The style before any change; its colour is none the markup sets, so an unstyled character can be
// told from a styled one.
constexpr RunStyle kDefault{0x00FFFF, false, false};

// Every character 10 pixels wide, 15 in bold; notes what it measured in which style.
class FakeMeasurer : public TextMeasurer {
public:
    int32_t Advance(std::string_view character, const RunStyle& style) override {
        measured.emplace_back(std::string(character), style);
        return style.bold ? 15 : 10;
    }
    // One entry per Advance call, in order: its size counts the characters measured, and each
    // entry shows the style one was drawn in.
    std::vector<std::pair<std::string, RunStyle>> measured;
};

// Sends raw run-section lines through SeparateRunMarkup, so tests using Lay cover the markup
// parser too; other tests hand LayoutScript an already separated script.
ScriptLayout Lay(const StringList& runSection, LayoutSettings settings, FakeMeasurer& measurer) {
    return LayoutScript(SeparateRunMarkup(runSection), kDefault, settings, measurer);
}

std::vector<std::string> ShownSlices(const ScriptLayout& layout) {
    std::vector<std::string> slices;
    for (const ScreenLine& line : layout.screenLines) {
        slices.push_back(layout.lines[line.sourceLine].substr(line.begin, line.end - line.begin));
    }
    return slices;
}

TEST(LayoutScript, CountsPositionsOverTheJoinedText) {
    // "Hello\r\nWorld\r\n": World starts at 8, so a change at 8 colours all of it.
    FakeMeasurer measurer;
    SeparatedScript script{{"Hello", "World"}, {{1, {kWhite}}, {8, {kRed}}}};
    // Settings are screen width, left margin, right margin and centring; 1000 pixels holds each
    // ten-pixel-per-character line unwrapped.
    const ScriptLayout layout = LayoutScript(script, kDefault, {1000, 0, 0, false}, measurer);
    ASSERT_EQ(layout.screenLines.size(), 2u);
    EXPECT_EQ(layout.screenLines[0].firstCharIndex, 1);
    EXPECT_EQ(layout.screenLines[1].firstCharIndex, 8);
    // Ten calls, one per letter: the line break between the two lines moves positions on by two
    // but is never measured.
    ASSERT_EQ(measurer.measured.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(measurer.measured[i].first);
        EXPECT_EQ(measurer.measured[i].second.color, i < 5 ? kWhite : kRed);
    }
}

TEST(LayoutScript, JoinsRunRecordsOfOneLineAndStylesEachRun) {
    FakeMeasurer measurer;
    // Each entry is one run record: a header of eight hex colour digits and a bold flag, then text
    // and an end marker. Both records join into one line, so the second run starts at position 6,
    // not 8.
    const ScriptLayout layout =
        Lay({"[@$00FFFFFF  !]Hello[!SECTIONEND@]", "[@$000000FFB !]World[!SECTIONEND@]"},
            {1000, 0, 0, false}, measurer);
    EXPECT_THAT(ShownSlices(layout), ElementsAre("HelloWorld"));
    EXPECT_THAT(layout.changes, ElementsAre(TColorChange{1, {kWhite, false, false}},
                                            TColorChange{6, {kRed, true, false}}));
    ASSERT_EQ(measurer.measured.size(), 10u);
    EXPECT_EQ(measurer.measured[4].second, (RunStyle{kWhite, false, false}));
    EXPECT_EQ(measurer.measured[5].second, (RunStyle{kRed, true, false}));
}

TEST(LayoutScript, EmptyLinesAddNoScreenLineButStepThePosition) {
    FakeMeasurer measurer;
    const ScriptLayout layout =
        LayoutScript({{"ab", "", "", "cd", "   "}, {}}, kDefault, {1000, 0, 0, false}, measurer);
    EXPECT_THAT(ShownSlices(layout), ElementsAre("ab", "cd", "   "));
    // "ab" starts at 1; each line adds its length plus 2, so the empty lines start at 5 and 7 and
    // "cd" at 9.
    EXPECT_EQ(layout.screenLines[1].firstCharIndex, 1 + 4 + 2 + 2);
    EXPECT_EQ(layout.screenLines[2].firstCharIndex, 9 + 4);
}

TEST(LayoutScript, WrapsByTheWidthsCharactersAreDrawnWith) {
    // Bold characters are wider: six of them overflow 80 pixels where six regular ones fit.
    FakeMeasurer measurer;
    // 80 pixels are left between the margins: five bold letters take 75, and a sixth would make
    // 90.
    const ScriptLayout bold = Lay({"[@$000000FFB !]abcdef"}, {100, 10, 10, false}, measurer);
    EXPECT_THAT(ShownSlices(bold), ElementsAre("abcde", "f"));
    const ScriptLayout regular = Lay({"[@$000000FF  !]abcdef"}, {100, 10, 10, false}, measurer);
    EXPECT_THAT(ShownSlices(regular), ElementsAre("abcdef"));
}

TEST(LayoutScript, StartsEachSliceAtItsPositionAndItsX) {
    FakeMeasurer measurer;
    const ScriptLayout layout =
        LayoutScript({{"one two three"}, {}}, kDefault, {100, 7, 13, false}, measurer);
    // "one two " is eight characters, exactly 80 pixels, so the break falls after the space and
    // "three" starts at position 1 + 8.
    EXPECT_THAT(ShownSlices(layout), ElementsAre("one two ", "three"));
    EXPECT_EQ(layout.screenLines[1].firstCharIndex, 9);
    // Without centring every slice starts at the left margin.
    EXPECT_EQ(layout.screenLines[0].x, 7);
    EXPECT_EQ(layout.screenLines[1].x, 7);

    const ScriptLayout centred =
        LayoutScript({{"one two three"}, {}}, kDefault, {100, 7, 13, true}, measurer);
    EXPECT_EQ(centred.screenLines[0].x, CenteredX(100, 7, 13, 80));  // trailing space counts
    EXPECT_EQ(centred.screenLines[1].x, CenteredX(100, 7, 13, 50));
}

// x is (screen - left - right) / 2 + left - width / 2, each half cut toward zero and summed
// without 32-bit overflow.
TEST(CenteredX, HalvesTowardZero) {
    struct Case {
        int32_t screen, left, right;
        int64_t width, expected;
    } cases[] = {
        {1024, 10, 20, 301, 357},                          // 497 + 10 - 150
        {100, 0, 1, 31, 34},                               // 49 + 0 - 15
        {100, 150, 0, 31, 110},                            // -25 + 150 - 15
        {100, 0, 0, -3, 51},                               // 50 - (-1)
        {INT32_MAX, INT32_MAX, INT32_MAX, 0, 1073741824},  // no 32-bit overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CenteredX(c.screen, c.left, c.right, c.width), c.expected);
    }
}

TEST(LayoutScript, DrawsMultiByteCharactersWholeAndCountsTheirBytes) {
    // "é" is two bytes; the change after it sits at byte position 3.
    FakeMeasurer measurer;
    const ScriptLayout layout =
        Lay({"[@$000000FF  !]\xC3\xA9[@$0000FF00  !]x\xFFy"}, {1000, 0, 0, false}, measurer);
    EXPECT_THAT(layout.changes, ElementsAre(TColorChange{1, {kRed}}, TColorChange{3, {kGreen}}));
    // Four characters, four calls: a multi-byte character reaches Advance whole, never split into
    // bytes.
    ASSERT_EQ(measurer.measured.size(), 4u);
    EXPECT_EQ(measurer.measured[0], std::make_pair(std::string("\xC3\xA9"), RunStyle{kRed}));
    EXPECT_EQ(measurer.measured[1], std::make_pair(std::string("x"), RunStyle{kGreen}));
    EXPECT_EQ(measurer.measured[2].first, "\xFF");  // a stray byte is a character of its own

    FakeMeasurer narrow;
    // At 5 pixels no character fits, yet each still gets a screen line of its own instead of being
    // dropped; the three-byte second character starts at position 3.
    const ScriptLayout cut =
        LayoutScript({{"\xC3\xA9\xE2\x82\xAC"}, {}}, kDefault, {5, 0, 0, false}, narrow);
    EXPECT_THAT(ShownSlices(cut), ElementsAre("\xC3\xA9", "\xE2\x82\xAC"));
    EXPECT_EQ(cut.screenLines[1].firstCharIndex, 3);
}

// Whatever the markup or margins, the slices must cover every byte of every line exactly once, in
// order, and never be empty, so bad input can neither lose text nor loop.
TEST(LayoutScript, BadInputLaysOutEveryByteOnce) {
    const std::string megabyteLine(1 << 20, 'w');
    struct Case {
        const char* name;
        StringList runSection;
        LayoutSettings settings;
    } cases[] = {
        {"non-hex colour", {"[@$0000GGZZ  !]text[!SECTIONEND@]"}, {1000, 0, 0, false}},
        {"no end marker", {"[@$000000FF  !]text", "more"}, {1000, 0, 0, false}},
        {"header in text", {"[@$000000FF  !]a [@$ b[!SECTIONEND@]"}, {1000, 0, 0, false}},
        {"cut-off header", {"[@$00"}, {1000, 0, 0, false}},
        {"empty run section", {}, {1000, 0, 0, false}},
        {"huge margins", {"some words here"}, {1000, INT32_MAX, INT32_MAX, true}},
        {"negative margins", {"some words here"}, {1000, INT32_MIN, INT32_MIN, true}},
        {"megabyte line", {megabyteLine}, {1920, 0, 0, true}},
        {"megabyte line, no width", {megabyteLine}, {1920, 1000, 1000, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMeasurer measurer;
        const ScriptLayout layout = Lay(c.runSection, c.settings, measurer);
        // line and next mark the source line and the byte where the next slice must begin;
        // charIndex is that line's 1-based start in the joined text.
        std::size_t line = 0, next = 0;
        int64_t charIndex = 1;
        for (const ScreenLine& screenLine : layout.screenLines) {
            // Passing a line requires it to be fully covered, so a line that got no slice at all
            // must be empty; each passed line moves charIndex on by its length plus 2.
            while (line < screenLine.sourceLine) {
                ASSERT_EQ(next, layout.lines[line].size());
                charIndex += int64_t(layout.lines[line].size()) + 2;
                ++line, next = 0;
            }
            ASSERT_EQ(screenLine.begin, next);
            ASSERT_GT(screenLine.end, screenLine.begin);
            ASSERT_EQ(screenLine.firstCharIndex, charIndex + int64_t(next));
            next = screenLine.end;
        }
        if (!layout.screenLines.empty()) {
            EXPECT_EQ(next, layout.lines[line].size());
        }
    }
}

TEST(StyleCursor, TakesTheLatestChangeAtOrBeforeThePosition) {
    // Two changes share position 3: the later one in the list wins, so from 3 the style is green
    // and bold.
    const std::vector<TColorChange> changes{
        {3, {kRed}}, {3, {kGreen, true}}, {10, {kWhite, false, true}}};
    struct Case {
        int64_t start, index;
        RunStyle expected;
    } cases[] = {
        {1, 1, kDefault},
        {1, 2, kDefault},
        {1, 3, {kGreen, true}},
        {1, 9, {kGreen, true}},
        {1, 10, {kWhite, false, true}},
        {5, 5, {kGreen, true}},
        {10, 10, {kWhite, false, true}},
        {11, 400, {kWhite, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " then " + std::to_string(c.index));
        // A cursor started at 5 or 11 still returns changes made before its start, so the start
        // position does not skip earlier changes.
        StyleCursor cursor(changes, kDefault, c.start);
        EXPECT_EQ(cursor.At(c.index), c.expected);
    }
}

TEST(ContentHeightOf, AddsAScreenBeforeAndAfterTheLines) {
    // Three lines of 60 plus a 768-pixel screen before and after them; with no lines only the two
    // screens remain.
    EXPECT_EQ(ContentHeightOf(3, 60, 768), 180 + 1536);
    EXPECT_EQ(ContentHeightOf(0, 60, 768), 1536);
    // The expected height is past 32-bit range, so the result must not wrap.
    EXPECT_EQ(ContentHeightOf(1 << 22, 1080, 1080), (int64_t{1} << 22) * 1080 + 2160);
}

TEST(FitFontSize, KeepsTheSizeAtLeastOneAndTheLineWithinTheScreen) {
    // Line height grows with the size: 46 gives 61 + 1 = 62.
    const auto proportional = [](int32_t size) { return size * 4 / 3 + 1; };
    struct Case {
        int32_t requested, screenHeight;
    } cases[] = {{46, 1080},       {0, 1080},  {-7, 1080}, {10000, 1080},
                 {INT32_MAX, 768}, {127, 100}, {46, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.requested) + " on " + std::to_string(c.screenHeight));
        const int32_t size = FitFontSize(c.requested, c.screenHeight, proportional);
        EXPECT_GE(size, 1);
        EXPECT_LE(size, c.requested < 1 ? kDefaultFontSize : c.requested);
        // Only sizes above 1 must fit, since size 1 is the floor even when its line is too tall.
        if (size > 1) {
            EXPECT_LE(proportional(size), c.screenHeight);
        }
        // A size cut below the request must go no deeper than a tenth's margin needs: one size
        // larger must overflow once a tenth of its height is added. For 127 on 100 pixels this
        // allows 68 to 74, because 69 gives 93 + 9 = 102.
        if (size < c.requested && size < kLargestFontSize) {
            EXPECT_GT(proportional(size + 1) + proportional(size + 1) / 10, c.screenHeight);
        }
    }
    EXPECT_EQ(FitFontSize(46, 1080, proportional), 46);
    // A size below 1 is the default size, as the editor shows it; only the top is clamped.
    for (const int32_t unusable : {0, -7, INT32_MIN}) {
        SCOPED_TRACE(unusable);
        EXPECT_EQ(FitFontSize(unusable, 1080, proportional), kDefaultFontSize);
    }
    // The clamp to kLargestFontSize is why the depth check above skips that size.
    EXPECT_EQ(FitFontSize(INT32_MAX, 100000, proportional), kLargestFontSize);
    EXPECT_EQ(FitFontSize(46, 1080, [](int32_t) { return 5000; }), 1);  // metrics that never fit
}

}  // namespace
