// The layout with a measurer that shapes: widths measured whole, clusters that never break,
// right-to-left lines, and a script line laid out a bounded stretch at a time.
#include "presenter/core/line_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "presenter/core/line_wrap.h"

namespace {

using ::testing::ElementsAre;

constexpr RunStyle kDefault{0x00FFFF, false, false};
constexpr TColor kRed = 0x0000FF;

// A stand-in for shaped text, 10 pixels a character, where
//   "x^"   a letter and its mark draw as one unit, 10 pixels wide;
//   "VA"   the pair kerns: 4 pixels narrower than its advances;
//   "~~"   the pair joins with a stroke: 6 pixels wider;
//   "<"    a line that starts with it reads from right to left.
class ShapingMeasurer : public TextMeasurer {
public:
    int32_t Advance(std::string_view, const RunStyle&) override { return 10; }

    void MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) override {
        longestSlice = std::max(longestSlice, slice.text.size());
        measuredBytes += slice.text.size();
        for (std::size_t i = 0; i < slice.text.size();) {
            const uint32_t length = i + 1 < slice.text.size() && slice.text[i + 1] == '^' ? 2 : 1;
            units.push_back({length, slice.text[i] == ' ', 10});
            i += length;
        }
    }

    bool ShapesText() const override { return true; }

    int64_t ShapedWidth(const StyledSlice& slice) override {
        longestSlice = std::max(longestSlice, slice.text.size());
        return WidthOf(slice.text);
    }

    bool IsRightToLeft(std::string_view line) override { return line.starts_with('<'); }

    static int64_t WidthOf(std::string_view text) {
        int64_t width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '^') width += 10;
            if (i + 1 < text.size() && text.substr(i, 2) == "VA") width -= 4;
            if (i + 1 < text.size() && text.substr(i, 2) == "~~") width += 6;
        }
        return width;
    }

    std::size_t longestSlice = 0;
    std::size_t measuredBytes = 0;
};

std::vector<std::string> ShownSlices(const ScriptLayout& layout) {
    std::vector<std::string> slices;
    for (const ScreenLine& line : layout.screenLines) {
        slices.push_back(layout.lines[line.sourceLine].substr(line.begin, line.end - line.begin));
    }
    return slices;
}

// The wrap rule taken literally on widths measured whole: measure the piece, give up trailing
// spaces and then the trailing word until it fits; where nothing is left, as many whole units
// as fit, at least one.
std::vector<std::string> LiteralShapedWrap(const std::string& line, int64_t available) {
    std::vector<std::size_t> unitEnds;
    for (std::size_t i = 0; i < line.size();) {
        i += i + 1 < line.size() && line[i + 1] == '^' ? 2 : 1;
        unitEnds.push_back(i);
    }
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (begin < line.size()) {
        const auto width = [&](std::size_t end) {
            return ShapingMeasurer::WidthOf(std::string_view(line).substr(begin, end - begin));
        };
        std::size_t end = line.size();
        while (end > begin && width(end) > available) {
            while (end > begin && line[end - 1] == ' ') --end;
            while (end > begin && line[end - 1] != ' ') --end;
        }
        if (end == begin) {
            for (const std::size_t unitEnd : unitEnds) {
                if (unitEnd <= begin) continue;
                if (end != begin && width(unitEnd) > available) break;
                end = unitEnd;
            }
        }
        pieces.push_back(line.substr(begin, end - begin));
        begin = end;
    }
    return pieces;
}

ScriptLayout LayOut(const std::string& line, LayoutSettings settings, TextMeasurer& measurer) {
    return LayoutScript({{line}, {}}, kDefault, settings, measurer);
}

TEST(ShapedLayout, BreaksByWidthsMeasuredWhole) {
    struct Case {
        const char* text;
        int64_t available;
        std::vector<std::string> expected;
    } cases[] = {
        {"VAVAVA VA", 80, {"VAVAVA VA"}},         // 90 pixels of advances, 78 kerned
        {"VAVAVA VA", 73, {"VAVAVA ", "VA"}},     // the kerned line is one pixel too wide
        {"ab ~~~~ cd", 100, {"ab ~~~~ ", "cd"}},  // 100 of advances, but joined 118
        {"~~~~", 50, {"~~~", "~"}},               // a break between characters, also measured whole
        {"ax^x^x^b", 35, {"ax^x^", "x^b"}},       // a letter keeps its mark
        {"x^x^", 5, {"x^", "x^"}},                // at least one unit, never half of one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.available));
        ShapingMeasurer measurer;
        EXPECT_EQ(ShownSlices(LayOut(c.text, {int32_t(c.available), 0, 0, false}, measurer)),
                  c.expected);
        EXPECT_EQ(LiteralShapedWrap(c.text, c.available), c.expected);
    }
}

TEST(ShapedLayout, MatchesTheLiteralRuleOnRandomText) {
    std::mt19937 random(5);
    const char* const pieces[] = {"V", "A", " ", "~", "x^", "b", "  "};
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        for (int i = int(random() % 40); i > 0; --i) line += pieces[random() % 7];
        const int32_t available = int32_t(random() % 150) - 10;
        SCOPED_TRACE(line + " at " + std::to_string(available));
        ShapingMeasurer measurer;
        const ScriptLayout layout = LayOut(line, {available, 0, 0, false}, measurer);
        ASSERT_EQ(ShownSlices(layout), LiteralShapedWrap(line, available));
    }
}

TEST(ShapedLayout, RightToLeftLinesEndAtTheRightMargin) {
    ShapingMeasurer measurer;
    const StringList lines{"<ab cd ef", "gh"};
    const ScriptLayout layout = LayoutScript({lines, {}}, kDefault, {100, 7, 13, false}, measurer);
    EXPECT_THAT(ShownSlices(layout), ElementsAre("<ab cd ", "ef", "gh"));
    const int64_t rightEdge = 100 - 13;
    EXPECT_EQ(layout.screenLines[0].x, rightEdge - 70);  // its trailing space counts
    EXPECT_EQ(layout.screenLines[1].x, rightEdge - 20);
    EXPECT_EQ(layout.screenLines[2].x, 7);  // the next line reads from left to right
    EXPECT_TRUE(layout.screenLines[0].rightToLeft);
    EXPECT_TRUE(layout.screenLines[1].rightToLeft);
    EXPECT_FALSE(layout.screenLines[2].rightToLeft);

    const ScriptLayout centred = LayoutScript({lines, {}}, kDefault, {100, 7, 13, true}, measurer);
    EXPECT_EQ(centred.screenLines[0].x, CenteredX(100, 7, 13, 70));
    EXPECT_EQ(centred.screenLines[1].x, CenteredX(100, 7, 13, 20));
}

TEST(ShapedLayout, GivesEachScreenLineTheRunsOfItsBytes) {
    // "Hello wide world" with red from "wide": the second screen line starts mid-run.
    ShapingMeasurer measurer;
    const ScriptLayout layout = LayoutScript({{"Hello wide world"}, {{7, {kRed, true, false}}}},
                                             kDefault, {110, 0, 0, false}, measurer);
    ASSERT_THAT(ShownSlices(layout), ElementsAre("Hello wide ", "world"));
    const StyledSlice first = ScreenLineText(layout, layout.screenLines[0]);
    EXPECT_EQ(first.text, "Hello wide ");
    EXPECT_THAT(first.runs, ElementsAre(StyleSpan{6, kDefault}, StyleSpan{5, {kRed, true}}));
    const StyledSlice second = ScreenLineText(layout, layout.screenLines[1]);
    EXPECT_THAT(second.runs, ElementsAre(StyleSpan{5, {kRed, true}}));
}

TEST(ShapedLayout, LaysOutAnEndlessLineABoundedStretchAtATime) {
    // A megabyte in one line: words, and a stretch without spaces.
    std::string line;
    for (int i = 0; line.size() < (1u << 20); ++i) line += i % 5000 == 0 ? "VA~~~" : "word ";
    line += std::string(100000, 'b');
    struct Case {
        const char* name;
        LayoutSettings settings;
    } cases[] = {
        {"words", {1920, 40, 40, false}},
        {"centred, narrow", {400, 0, 100, true}},
        {"no width", {100, 60, 60, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapingMeasurer measurer;
        ScriptLayout layout = StartLayout({{line}, {}}, kDefault, c.settings);
        ExtendLayout(layout, 40, measurer);
        EXPECT_GE(layout.screenLines.size(), 40u);
        EXPECT_FALSE(LayoutComplete(layout));
        // What the first screens cost does not grow with the line.
        EXPECT_LT(measurer.measuredBytes, 2 * kLargestSliceBytes);

        ExtendLayout(layout, SIZE_MAX, measurer);
        EXPECT_TRUE(LayoutComplete(layout));
        EXPECT_LE(measurer.longestSlice, kLargestSliceBytes + 4);
        std::size_t next = 0;
        for (const ScreenLine& screenLine : layout.screenLines) {
            ASSERT_EQ(screenLine.begin, next);
            ASSERT_GT(screenLine.end, next);
            next = screenLine.end;
        }
        EXPECT_EQ(next, line.size());
    }
}

TEST(ShapedLayout, ExtendingStepByStepGivesTheWholeLayout) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += i % 7 == 0 ? "~~VA " : "ab ";
    for (const LayoutSettings& settings :
         {LayoutSettings{300, 10, 10, false}, LayoutSettings{300, 10, 10, true}}) {
        SCOPED_TRACE(settings.centered);
        ShapingMeasurer measurer;
        const SeparatedScript script{{text, "", "<" + text, text.substr(0, 5000)}, {}};
        const ScriptLayout whole = LayoutScript(script, kDefault, settings, measurer);
        ScriptLayout stepped = StartLayout(script, kDefault, settings);
        for (std::size_t count = 1; !LayoutComplete(stepped); count += 3) {
            ExtendLayout(stepped, count, measurer);
            ASSERT_GE(stepped.screenLines.size(), std::min(count, whole.screenLines.size()));
        }
        EXPECT_EQ(stepped.screenLines, whole.screenLines);
    }
}

}  // namespace
