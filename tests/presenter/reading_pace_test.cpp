#include "presenter/core/reading_pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "control/action.h"
#include "presenter/core/time_fit.h"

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

// A reader's pace moves in steps of about 5%: fine enough to settle on a pace, and a step back
// always returns to where one was.
TEST(ReadingPace, FineStepsAreFivePercentAndGoBackExactly) {
    struct Case {
        double pace, faster, slower;
    } cases[] = {{160, 168, 152}, {150, 158, 143},  {10, 11, 9},      {2, 3, 1},
                 {1, 2, 1},       {999, 1000, 951}, {1000, 1000, 952}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pace);
        EXPECT_EQ(FasterPace(c.pace), c.faster);
        EXPECT_EQ(SlowerPace(c.pace), c.slower);
    }
    // Up to the fastest pace, which a step up cannot pass.
    for (double pace = 1; pace * 1.05 <= kFastestWordsPerMinute; ++pace) {
        SCOPED_TRACE(pace);
        ASSERT_EQ(SlowerPace(FasterPace(pace)), pace);
    }
    // From 100, twenty steps up make about 2.65 times the pace.
    double pace = 100;
    for (int step = 0; step < 20; ++step) pace = FasterPace(pace);
    EXPECT_NEAR(pace, 100 * std::pow(1.05, 20), 3);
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

// Lines of 60 pixels with 10 words each: 1 pixel per second is 10 words a minute, so the fit
// keeps between 8 (80 wpm) and 40 (400 wpm) pixels per second.
TEST(TimeFit, AimsAtTheEndOnTimeWithinReadablePaces) {
    struct Case {
        const char* name;
        double distance, secondsLeft, wordsPerLine, speed;
    } cases[] = {
        {"on time at 150 wpm", 1500, 100, 10, 15},
        {"too slow to read: 80 wpm", 100, 100, 10, 8},
        {"too fast to read: 400 wpm", 6000, 100, 10, 40},
        {"the time is up", 600, 0, 10, 40},
        {"long past the time", 600, -30, 10, 40},
        {"at the end", 0, 50, 10, 8},
        {"denser lines: a lower range", 1500, 100, 20, 15},
        {"no words", 1500, 100, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(FittedSpeed(c.distance, c.secondsLeft, 60, c.wordsPerLine), c.speed);
    }
}

TEST(TimeFit, EasesTowardsTheAimWithoutOvershooting) {
    EXPECT_DOUBLE_EQ(EasedSpeed(10, 40, 0), 10);
    EXPECT_NEAR(EasedSpeed(10, 40, kFitEasingMilliseconds), 10 + 30 * (1 - std::exp(-1.0)), 1e-9);
    EXPECT_NEAR(EasedSpeed(40, 10, 1e6), 10, 1e-9);
    // Frame by frame it comes to the same as in one step, whatever the frame rate.
    for (const int frame : {1, 20, 100, 250}) {
        SCOPED_TRACE(frame);
        double speed = 10;
        for (int t = 0; t < 3000; t += frame) speed = EasedSpeed(speed, 40, frame);
        EXPECT_NEAR(speed, EasedSpeed(10, 40, 3000), 1e-6);
        EXPECT_LT(speed, 40);
    }
}

TEST(TimeFit, SaysHowLateTheEndComes) {
    EXPECT_DOUBLE_EQ(SecondsBehind(600, 10, 40), 20);
    EXPECT_DOUBLE_EQ(SecondsBehind(600, 20, 40), -10);
    EXPECT_DOUBLE_EQ(SecondsBehind(0, 20, 40), 0);
    EXPECT_DOUBLE_EQ(SecondsBehind(600, 0, 40), 560);  // held: counted at 1 pixel per second
}

}  // namespace
