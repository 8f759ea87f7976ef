#include "presenter/core/reading_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FixedWidthMeasurer : public TextMeasurer {
public:
    int32_t Advance(std::string_view, const RunStyle&) override { return 10; }
};

TEST(ReadingPace, CountsWordsBetweenBlanks) {
    struct Case {
        const char* text;
        int64_t words;
    } cases[] = {{"", 0},
                 {"   ", 0},
                 {"one", 1},
                 {"  Good  evening, all ", 3},
                 {"a\tb c", 3},
                 {"[A12] Weather", 2},
                 {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordsIn(c.text), c.words);
    }
}

TEST(ReadingPace, AveragesTheWordsOfTheLaidOutScreenLines) {
    // Ten characters to a screen line: "one two three four" wraps after "two", so the lines are
    // "one two ", "three four", "five": 2 + 2 + 1 words over 3 lines.
    FixedWidthMeasurer measurer;
    const ScriptLayout layout =
        LayoutScript(SeparatedScript{{"one two three four", "", "five"}, {}}, RunStyle{},
                     {100, 0, 0, false}, measurer);
    ASSERT_EQ(layout.screenLines.size(), 3u);
    ASSERT_TRUE(WordsPerScreenLine(layout).has_value());
    EXPECT_DOUBLE_EQ(*WordsPerScreenLine(layout), 5.0 / 3.0);
    EXPECT_EQ(WordsPerScreenLine(ScriptLayout{}), std::nullopt);
}

TEST(ReadingPace, ConvertsPixelsPerSecondAndWordsPerMinute) {
    struct Case {
        double speed;
        int32_t lineHeight;
        double wordsPerLine;
        double wordsPerMinute;
    } cases[] = {
        {60, 60, 8, 480},  // a line a second
        {15, 60, 10, 150},
        {90, 45, 7.5, 900},
        {1, 100, 10, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wordsPerMinute);
        EXPECT_DOUBLE_EQ(WordsPerMinute(c.speed, c.lineHeight, c.wordsPerLine), c.wordsPerMinute);
        EXPECT_DOUBLE_EQ(SpeedForWordsPerMinute(c.wordsPerMinute, c.lineHeight, c.wordsPerLine),
                         c.speed);
    }
}

TEST(ReadingPace, AWordsPerMinuteTargetStaysWithinTheSpeedRange) {
    struct Case {
        double wordsPerMinute;
        double wordsPerLine;
        double speed;
    } cases[] = {{0, 10, 1}, {1, 10, 1}, {1e9, 10, 2000}, {150, 0, 1}, {-5, 10, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wordsPerMinute);
        EXPECT_DOUBLE_EQ(SpeedForWordsPerMinute(c.wordsPerMinute, 60, c.wordsPerLine), c.speed);
    }
}

TEST(ReadingPace, RemainingTimeIsTheDistanceToTheEndAtTheSpeed) {
    EXPECT_EQ(EndPosition(10, 60, 768, 256), 1112);
    struct Case {
        double position, end, speed;
        std::optional<double> seconds;
    } cases[] = {
        {112, 1112, 50, 20.0}, {1112, 1112, 50, 0.0},        {1500, 1112, 50, 0.0},
        {0, 1112, 1, 1112.0},  {0, 1112, 0.5, std::nullopt}, {0, 1112, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(RemainingSeconds(c.position, c.end, c.speed), c.seconds);
    }
}

TEST(ReadingPace, EstimatesTheLinesOfAPartlyLaidOutScript) {
    struct Case {
        int64_t lines, laidOutBytes, totalBytes, expected;
    } cases[] = {{100, 2500, 10000, 400},
                 {100, 10000, 10000, 100},
                 {0, 0, 10000, 0},
                 {3, 1, 2, 6},
                 {7, 3, 10, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(EstimatedLineCount(c.lines, c.laidOutBytes, c.totalBytes), c.expected);
    }
}

TEST(ReadingPace, TheSpeedThatEndsOnTime) {
    struct Case {
        double distance, seconds;
        std::optional<double> speed;
    } cases[] = {{3000, 60, 50.0},
                 {10, 60, 1.0},
                 {1e7, 60, 2000.0},
                 {3000, 0, std::nullopt},
                 {3000, -5, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SpeedToEndIn(c.distance, c.seconds), c.speed);
    }
}

}  // namespace
