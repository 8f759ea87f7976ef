#include "presenter/core/countdown.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "presenter/core/elapsed_time.h"

namespace {

using ::testing::ElementsAreArray;

TEST(Countdown, ShowsEachWholeSecondLeftThenEnds) {
    struct Case {
        int32_t seconds;
        std::vector<double> steps;
        std::vector<int32_t> numbers;  // after each step
    } cases[] = {
        {3, {0, 250, 250, 250, 249, 1}, {3, 3, 3, 3, 3, 2}},
        {1, {200, 200, 200, 200, 200}, {1, 1, 1, 1, 0}},
        {0, {0}, {0}},
        {-2, {0}, {0}},
        {99, {0}, {kCountdownLongest}},
        // A slow frame counts a quarter second: the count never skips a number.
        {2, {-500, 5000, 5000, 5000, 5000}, {2, 2, 2, 2, 1}},
        {1, {1000, 1000, 1000, 1000}, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Countdown countdown(c.seconds);
        std::vector<int32_t> numbers;
        for (const double step : c.steps) {
            countdown.Advance(step);
            numbers.push_back(countdown.Number());
            EXPECT_EQ(countdown.Running(), countdown.Number() > 0);
        }
        EXPECT_THAT(numbers, ElementsAreArray(c.numbers));
    }
}

TEST(Countdown, SkipEndsItAtOnce) {
    Countdown countdown(3);
    countdown.Advance(100);
    countdown.Skip();
    EXPECT_FALSE(countdown.Running());
    EXPECT_EQ(countdown.Number(), 0);
}

TEST(ElapsedTime, CountsAllTimeAndTheTimeTheTextMoved) {
    struct Tick {
        uint64_t at;
        bool moving;
    };
    ElapsedTime elapsed;
    // The first frame at 5000 starts the clock; 1 s moving, 2 s paused, 0.5 s moving, and a
    // clock that went back counts nothing.
    for (const Tick tick : {Tick{5000, true}, Tick{6000, true}, Tick{8000, false}, Tick{8500, true},
                            Tick{8400, true}}) {
        elapsed.Tick(tick.at, tick.moving);
    }
    EXPECT_DOUBLE_EQ(elapsed.AllSeconds(), 3.5);
    EXPECT_DOUBLE_EQ(elapsed.MovingSeconds(), 1.5);
}

}  // namespace
