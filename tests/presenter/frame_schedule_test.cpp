#include "presenter/core/frame_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int64_t kPeriod = 16'666'666;  // 60 Hz

TEST(FramePeriod, ComesFromTheRefreshRateOrSixtyHertz) {
    struct Case {
        double rate;
        int64_t period;
    } cases[] = {{60, kPeriod},    {59.94, 16'683'350}, {144, 6'944'444},
                 {75, 13'333'333}, {0, kPeriod},        {-1, kPeriod},
                 {5, kPeriod},     {1e9, kPeriod},      {0.0 / 0.0, kPeriod}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FramePeriodNanoseconds(c.rate), c.period);
    }
}

// Frames drawn when due, each waking up `latency` late: the time each next frame is due.
std::vector<int64_t> DueTimes(FrameSchedule& schedule, int64_t start,
                              const std::vector<int64_t>& latency) {
    std::vector<int64_t> due;
    int64_t next = start;
    for (const int64_t late : latency) {
        next = schedule.FrameBegun(next + late);
        due.push_back(next);
    }
    return due;
}

TEST(FrameSchedule, TimedFramesKeepAnEvenBeatDespiteLateWakeUps) {
    FrameSchedule schedule(kPeriod, false);
    const int64_t start = 1'000'000'000;
    const std::vector<int64_t> due = DueTimes(schedule, start, {0, 300'000, 2'000'000, 0, 50'000});
    for (std::size_t i = 0; i < due.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(due[i], start + int64_t(i + 1) * kPeriod);
    }
}

TEST(FrameSchedule, AFrameAWholePeriodLateStartsTheBeatAfreshWithoutABurst) {
    FrameSchedule schedule(kPeriod, false);
    const int64_t start = 1'000'000'000;
    EXPECT_EQ(schedule.FrameBegun(start), start + kPeriod);
    // The next frame begins 100 ms late (the machine was busy): the one after is a period
    // later, not due at once to catch up.
    const int64_t late = start + kPeriod + 100'000'000;
    EXPECT_EQ(schedule.FrameBegun(late), late + kPeriod);
    EXPECT_EQ(schedule.FrameBegun(late + kPeriod), late + 2 * kPeriod);
}

TEST(FrameSchedule, ASwapThatWaitsForTheDisplayPacesTheFrames) {
    FrameSchedule schedule(kPeriod, true);
    int64_t now = 0;
    for (int i = 0; i < 3 * FrameSchedule::kFramesWatched; ++i) {
        // The swap returned at the vertical blank; the guard lets the next frame follow it.
        EXPECT_LE(schedule.FrameBegun(now), now + kPeriod / 2);
        now += kPeriod;
    }
    EXPECT_TRUE(schedule.PacedBySwap());
}

TEST(FrameSchedule, ASwapThatDoesNotWaitFallsBackToTimedFrames) {
    FrameSchedule schedule(kPeriod, true);
    int64_t now = 0;
    for (int i = 0; i < FrameSchedule::kFramesWatched; ++i) {
        // Frames come as fast as the guard allows: twice the refresh rate.
        now = schedule.FrameBegun(now);
    }
    EXPECT_FALSE(schedule.PacedBySwap());
    const int64_t next = schedule.FrameBegun(now);
    EXPECT_EQ(schedule.FrameBegun(next), next + kPeriod);
}

}  // namespace
