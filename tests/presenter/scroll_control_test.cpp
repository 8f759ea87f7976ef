#include "presenter/scroll_control.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t kContentHeight = 5000;
constexpr uint64_t kStart = (uint64_t{1} << 40) + 123;  // far beyond 32 bits and float precision

TEST(SpeedOfKey, FollowsTheTableAndFallsBackToKeyFive) {
    const double expected[] = {1, 50, 150, 350, 550, 750, 950, 1150, 1350, 1550};
    for (char key = '0'; key <= '9'; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SpeedOfKey(key), expected[key - '0']);
    }
    for (const char key : {'\0', '/', ':', 'x', ' ', '\xB5'}) {
        SCOPED_TRACE(int(key));
        EXPECT_EQ(SpeedOfKey(key), 750);
    }
}

TEST(UpdateScroll, FirstFrameCountsNoTimeThenMovesBySpeedTimesElapsed) {
    ScrollState state;
    UpdateScroll(state, kStart, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 0);
    EXPECT_EQ(state.LastTick, kStart);
    UpdateScroll(state, kStart + 1000, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 750);
    for (int i = 1; i <= 1000; ++i) UpdateScroll(state, kStart + 1000 + i, kContentHeight);
    EXPECT_NEAR(state.ScrollPosition, 1500, 1e-6);  // millisecond steps do not get lost
}

TEST(UpdateScroll, PausedFramesTakeTheTickSoResumingDoesNotJump) {
    ScrollState state;
    UpdateScroll(state, kStart, kContentHeight);
    UpdateScroll(state, kStart + 100, kContentHeight);
    const double before = state.ScrollPosition;
    state.Paused = true;
    UpdateScroll(state, kStart + 5000, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, before);
    EXPECT_EQ(state.LastTick, kStart + 5000);
    state.Paused = false;
    UpdateScroll(state, kStart + 5100, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, before + 75);
}

TEST(UpdateScroll, HoldsAtBothEndsWithoutTurning) {
    struct Case {
        const char* name;
        double start;
        int32_t direction;
        double expected;
    } cases[] = {
        {"back past 0", 100, -1, 0},
        {"back at 0", 0, -1, 0},
        {"on past the end", kContentHeight - 100, +1, kContentHeight},
        {"on at the end", kContentHeight, +1, kContentHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollState state;
        state.ScrollPosition = c.start;
        state.Direction = c.direction;
        state.LastTick = kStart;
        for (int frame = 1; frame <= 5; ++frame) {
            UpdateScroll(state, kStart + 1000 * uint64_t(frame), kContentHeight);
        }
        EXPECT_EQ(state.ScrollPosition, c.expected);
        EXPECT_EQ(state.Direction, c.direction);
    }
}

TEST(UpdateScroll, AClockThatStepsBackCountsAsNoTime) {
    ScrollState state;
    state.ScrollPosition = 300;
    state.LastTick = kStart;
    UpdateScroll(state, kStart - 50, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 300);
    UpdateScroll(state, kStart - 40, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 307.5);
}

TEST(HandleKey, ActsOnEachKeyAlone) {
    struct Case {
        unsigned char key;
        KeyOutcome outcome;
        bool paused;
        int32_t direction;
        double speed;
    } cases[] = {
        // from: paused, moving back, at speed 350
        {27, KeyOutcome::kEnd, true, -1, 350},    {' ', KeyOutcome::kGoOn, false, -1, 350},
        {'0', KeyOutcome::kGoOn, true, -1, 1},  // creeps; a digit does not end the pause
        {'9', KeyOutcome::kGoOn, true, -1, 1550}, {'U', KeyOutcome::kGoOn, true, +1, 350},
        {'u', KeyOutcome::kGoOn, true, +1, 350},  {'D', KeyOutcome::kGoOn, true, -1, 350},
        {'d', KeyOutcome::kGoOn, true, -1, 350},  {'x', KeyOutcome::kGoOn, true, -1, 350},
        {'q', KeyOutcome::kGoOn, true, -1, 350},  {'\r', KeyOutcome::kGoOn, true, -1, 350},
        {0, KeyOutcome::kGoOn, true, -1, 350},    {255, KeyOutcome::kGoOn, true, -1, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        ScrollState state;
        state.Paused = true;
        state.Direction = -1;
        state.Speed = 350;
        state.ScrollPosition = 42;
        EXPECT_EQ(HandleKey(state, c.key), c.outcome);
        EXPECT_EQ(state.Paused, c.paused);
        EXPECT_EQ(state.Direction, c.direction);
        EXPECT_EQ(state.Speed, c.speed);
        EXPECT_EQ(state.ScrollPosition, 42);
    }
}

TEST(HandleKey, SpaceTwiceResumesAndUpSetsTheDirectionFromBack) {
    ScrollState state;
    HandleKey(state, ' ');
    EXPECT_TRUE(state.Paused);
    HandleKey(state, ' ');
    EXPECT_FALSE(state.Paused);
    HandleKey(state, 'd');
    HandleKey(state, 'u');
    EXPECT_EQ(state.Direction, +1);
}

}  // namespace
