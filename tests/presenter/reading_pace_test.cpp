#include "presenter/core/reading_pace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
