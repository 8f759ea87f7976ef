#include "presenter/core/reading_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "presenter/core/frame_geometry.h"

namespace {

constexpr RunStyle kDefault{0xFFFFFF, false, false};

// Every character 10 pixels wide.
class TenPixels : public TextMeasurer {
public:
    int32_t Advance(std::string_view, const RunStyle&) override { return 10; }
};

ScriptLayout Lay(const StringList& lines) {
    TenPixels measurer;
    // 100 pixels of text per screen line: 10 characters.
    return LayoutScript(SeparatedScript{lines, {}}, kDefault, {120, 10, 10, false}, measurer);
}

std::string TextOf(const ScriptLayout& layout, std::size_t line) {
    const ScreenLine& screenLine = layout.screenLines[line];
    return layout.lines[screenLine.sourceLine].substr(screenLine.begin,
                                                      screenLine.end - screenLine.begin);
}

TEST(ReadingLineOf, IsTheCueHeightOrAThirdOfTheScreen) {
    struct Case {
        int32_t screenHeight;
        bool cue;
        int32_t percent;
        int32_t expected;
    } cases[] = {{1080, false, 50, 360},  {1080, true, 50, 540}, {1080, true, 0, 0},
                 {1080, true, 140, 1080}, {1080, true, -5, 0},   {768, false, 33, 256},
                 {768, true, 33, 253}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenHeight) + " " + std::to_string(c.percent));
        EXPECT_EQ(ReadingLineOf(c.screenHeight, c.cue, c.percent), c.expected);
    }
}

// The line found at a row is the line the frame draws there.
TEST(ScreenLineAt, FindsTheLineTheFrameDrawsAtTheRow) {
    const int32_t lineHeight = 60, screenHeight = 768;
    for (const double position : {0.0, 59.4, 60.0, 800.5, 1234.0, 5000.0}) {
        const VisibleLines visible = VisibleLinesAt(50, lineHeight, screenHeight, position);
        for (int32_t y = 0; y < screenHeight; y += 7) {
            SCOPED_TRACE(std::to_string(position) + " row " + std::to_string(y));
            int64_t drawn = -1;
            for (int64_t i = visible.first; i <= visible.last; ++i) {
                const int64_t top = visible.TopOf(i, lineHeight);
                if (y >= top && y < top + lineHeight) drawn = i;
            }
            EXPECT_EQ(ScreenLineAt(position, 50, lineHeight, screenHeight, y), drawn);
        }
    }
    EXPECT_EQ(ScreenLineAt(1000, 0, 60, 768, 256), -1);
}

TEST(RemainingSeconds, IsTheDistanceToTheEndInTheDirectionOverTheSpeed) {
    struct Case {
        const char* name;
        double position;
        int32_t direction;
        double speed;
        bool holding;
        std::optional<double> expected;
    } cases[] = {
        // 3 lines of 60 on 768, reading line 256: the last line's bottom is there at 752.
        {"on from the start", 0, 1, 100, false, 7.52},
        {"on, half way", 376, 1, 100, false, 3.76},
        {"on, faster", 0, 1, 200, false, 3.76},
        {"on, past the end", 900, 1, 100, false, 0},
        // The first line's top is at the reading line at 768 + 60 - 256 = 572.
        {"back from the end", 752, -1, 90, false, 2},
        {"back, before the start", 100, -1, 90, false, 0},
        {"paused", 0, 1, 100, true, std::nullopt},
        {"below 1 px/s", 0, 1, 0.5, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> remaining =
            RemainingSeconds(c.position, 3, 60, 768, 256, c.speed, c.direction, c.holding);
        ASSERT_EQ(remaining.has_value(), c.expected.has_value());
        if (remaining) {
            EXPECT_NEAR(*remaining, *c.expected, 1e-9);
        }
    }
    EXPECT_EQ(RemainingSeconds(0, 0, 60, 768, 256, 100, 1, false), std::nullopt);
}

// Reading runs from the first line's top at the reading line to the last line's bottom there:
// lines x line height, which is what the time left and the share read count.
TEST(ReadingSpan, RunsFromTheFirstLinesTopToTheLastLinesBottomAtTheReadingLine) {
    // 3 lines of 60 on 768, reading line 256.
    const double first = ReadingStartPosition(60, 768, 256);
    EXPECT_EQ(first, 572);
    EXPECT_EQ(LineTop(0, 60, 768, first), 256);
    EXPECT_EQ(DistanceToEnd(0, 3, 60, 768, 256), 752);
    EXPECT_EQ(DistanceToEnd(first, 3, 60, 768, 256), 180);
    EXPECT_EQ(DistanceToEnd(900, 3, 60, 768, 256), 0);
    struct Case {
        double position, share;
    } cases[] = {{0, 0}, {572, 0}, {602, 1.0 / 6}, {662, 0.5}, {752, 1}, {5000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_NEAR(ReadShare(c.position, 3, 60, 768, 256), c.share, 1e-12);
    }
    EXPECT_EQ(ReadShare(700, 0, 60, 768, 256), 0);
}

// At the position it names, the last line's bottom is at the reading line, as it is drawn.
TEST(RemainingSeconds, EndsWhenTheLastLineIsDrawnAtTheReadingLine) {
    const double position = 0 + *RemainingSeconds(0, 40, 50, 600, 200, 100, 1, false) * 100;
    EXPECT_EQ(LineTop(39, 50, 600, position) + 50, 200);
}

// Ten characters a screen line: a word longer than that is cut by the wrap, and counts once, on
// the line it starts on, so the lines' words add up to the script's.
TEST(ScreenLineWords, AddUpToTheScriptsWordsWhereverTheLinesBreak) {
    const StringList lines = {"abcdefghijklmnopqrstuvwxy z", "to be or not to be", "",
                              "   x  longwordlongword", "a\tb"};
    const ScriptLayout layout = Lay(lines);
    std::vector<std::string> texts;
    std::vector<int64_t> words;
    int64_t total = 0;
    for (std::size_t i = 0; i < layout.screenLines.size(); ++i) {
        texts.push_back(TextOf(layout, i));
        words.push_back(ScreenLineWords(layout, layout.screenLines[i]));
        total += words.back();
    }
    int64_t expected = 0;
    for (const std::string& line : lines) expected += WordsIn(line);
    SCOPED_TRACE(::testing::PrintToString(texts));
    EXPECT_EQ(total, expected);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0], 1);  // "abcdefghij" starts the long word
    EXPECT_EQ(words[1], 0);  // "klmnopqrst" carries it on
}

TEST(Utf16, CountsAndFindsCodeUnitsAsAnEditorDoes) {
    const std::string text = "aé€😀b";  // 1 + 2 + 3 + 4 + 1 bytes; 1 + 1 + 1 + 2 + 1 units
    EXPECT_EQ(Utf16Length(text), 6);
    EXPECT_EQ(Utf16Length(""), 0);
    const std::size_t bytes[] = {0, 1, 3, 6, 6, 10, 11, 11};
    for (int64_t units = 0; units < 8; ++units) {
        SCOPED_TRACE(units);
        EXPECT_EQ(Utf8OffsetOfUtf16(text, units), bytes[units]);
    }
}

TEST(WordsIn, CountsRunsBetweenBlanks) {
    struct Case {
        const char* text;
        int64_t words;
    } cases[] = {{"", 0}, {"   ", 0}, {"one", 1}, {"  to be,  or not ", 4}, {"a\tb c", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordsIn(c.text), c.words);
    }
}

TEST(ScreenLineOfAnchor, FindsTheScreenLineHoldingTheCharacter) {
    // "aaaa bbbb cccc dddd" wraps into "aaaa bbbb " and "cccc dddd".
    const ScriptLayout layout = Lay({"intro", "aaaa bbbb cccc dddd", "", "end"});
    ASSERT_EQ(layout.screenLines.size(), 4u);
    struct Case {
        ScriptAnchor anchor;
        std::optional<std::size_t> line;
    } cases[] = {{{0, 0}, 0}, {{1, 0}, 1}, {{1, 9}, 1},  {{1, 10}, 2},           {{1, 99}, 2},
                 {{2, 0}, 3}, {{3, 2}, 3}, {{4, 0}, {}}, {{-1, 0}, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.anchor.paragraph) + ":" +
                     std::to_string(c.anchor.paragraphOffset));
        EXPECT_EQ(ScreenLineOfAnchor(layout, c.anchor), c.line);
    }
}

// A live edit above the line being read: the words at the reading line stay at the reading
// line, drawn at the same height, whether the text above grew or shrank.
TEST(AnchoredPosition, KeepsTheWordsBeingReadWhereTheyAre) {
    const int32_t lineHeight = 60, screenHeight = 768, readingLine = 256;
    const StringList before = {"one two three four five six", "the line being read now", "x"};
    struct Case {
        const char* name;
        StringList after;
        ScriptAnchor anchor;  // where the read screen line now starts, as the editor tracked it
        const char* read;     // the screen line then at the reading line
    } cases[] = {
        {"a paragraph added above",
         {"new", "one two three four five six", "the line being read now", "x"},
         {2, 0},
         "the line "},
        {"text added above",
         {"one two three four five six seven eight nine", "the line being read now", "x"},
         {1, 0},
         "the line "},
        {"the text above removed", {"the line being read now", "x"}, {0, 0}, "the line "},
        {"a word inserted before on the same paragraph",
         {"one two three four five six", "so the line being read now", "x"},
         {1, 3},
         "so the "},
    };
    const ScriptLayout old = Lay(before);
    // The read line's top 20 pixels above the reading line, a quarter pixel on.
    std::size_t read = 0;
    while (read < old.screenLines.size() && TextOf(old, read) != "the line ") ++read;
    const double oldPosition = screenHeight + double(read + 1) * lineHeight - readingLine + 20.25;
    const int64_t oldLine = ScreenLineAt(oldPosition, int64_t(old.screenLines.size()), lineHeight,
                                         screenHeight, readingLine);
    ASSERT_GE(oldLine, 0);
    ASSERT_EQ(TextOf(old, std::size_t(oldLine)), "the line ");
    const int64_t oldTop = LineTop(oldLine, lineHeight, screenHeight, oldPosition);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptLayout edited = Lay(c.after);
        const std::optional<double> position =
            AnchoredPosition(edited, c.anchor, lineHeight, screenHeight, oldTop,
                             oldPosition - std::nearbyint(oldPosition),
                             ContentHeightOf(edited.screenLines.size(), lineHeight, screenHeight));
        ASSERT_TRUE(position.has_value());
        const int64_t line = ScreenLineAt(*position, int64_t(edited.screenLines.size()), lineHeight,
                                          screenHeight, readingLine);
        ASSERT_GE(line, 0);
        EXPECT_EQ(LineTop(line, lineHeight, screenHeight, *position), oldTop);
        EXPECT_EQ(TextOf(edited, std::size_t(line)), c.read);
    }
}

}  // namespace
