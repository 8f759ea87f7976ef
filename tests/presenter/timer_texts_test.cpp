/*
 * Checks the text formatting of durations, of the time of day with the time left, and of the speed
 * notice.
 */
#include "presenter/core/timer_texts.h"

#include <gtest/gtest.h>

namespace {

// Seconds are floored (59.9 shows 0:59), negatives show 0:00, hours appear from 3600 on (3725 is
// 1:02:05), and 1e300 comes out as 10^12 seconds, so huge inputs are capped instead of
// overflowing.
TEST(TimerTexts, Durations) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},    {59.9, "0:59"},      {60, "1:00"},
                 {754, "12:34"}, {3599, "59:59"},     {3725, "1:02:05"},
                 {-5, "0:00"},   {36000, "10:00:00"}, {1e300, "277777777:46:40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DurationText(c.seconds), c.text);
    }
}

// 50709 is 14 h 5 min 9 s and 760 s is 12:40; a second of day past 86399 wraps, so 86461 shows
// 00:01:01.
TEST(TimerTexts, ClockWithAndWithoutTheTimeLeft) {
    struct Case {
        int32_t secondsOfDay;
        std::optional<double> remaining;
        const char* text;
    } cases[] = {{50709, 760.0, "14:05:09  12:40 left"},
                 {50709, std::nullopt, "14:05:09"},
                 {0, 0.0, "00:00:00  0:00 left"},
                 {86399, std::nullopt, "23:59:59"},
                 {86400 + 61, std::nullopt, "00:01:01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClockText(c.secondsOfDay, c.remaining), c.text);
    }
}

TEST(TimerTexts, TheSpeedNoticeGivesWordsPerMinuteWhenThereAreWords) {
    // Words per minute are rounded, 139.6 to 140, and left out entirely when there is no value.
    EXPECT_EQ(PaceNoticeText(28, 139.6), "Speed 28 px/s  140 wpm");
    EXPECT_EQ(PaceNoticeText(28, std::nullopt), "Speed 28 px/s");
}

}  // namespace
