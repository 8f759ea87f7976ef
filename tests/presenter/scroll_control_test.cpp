/*
 * These tests cover the scroll core driven by time, keys and controls. UpdateScroll advances
 * ScrollPosition by Speed times the milliseconds since LastTick. It holds at both ends, and holds
 * while paused, blank or held, but always takes the new tick. A glide started by a page control
 * plays out over its own time even while the scroll is held. HandleKey and ApplyControl change
 * speed, direction, pause, blank and the speed notice, and those take effect on the next
 * UpdateScroll. The fine-speed helpers are checked for their rounded steps, their limits and the
 * notice text.
 */
#include "presenter/core/scroll_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The scroll clamps into 0..kContentHeight, as the end and page cases below expect.
constexpr int64_t kContentHeight = 5000;
// Every tick below is kStart plus a small offset, so exact results such as 750 px after 1000 ms
// hold only if the difference of two such ticks loses nothing.
constexpr uint64_t kStart = (uint64_t{1} << 40) + 123;  // far beyond 32 bits and float precision

// The digit indexes the table as key - '0'. Any other char, including a negative one such as
// '\xB5', gets key '5''s 750.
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

// A default state starts at position 0 and speed 750 px/s. The first call only records the tick;
// then 1000 ms gives 750 px, and 1000 one-millisecond steps of 0.75 px add another 750.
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

// The paused call at +5000 still records the tick, so resuming at +5100 adds only 100 ms × 750
// px/s = 75 px.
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

// Five seconds at 750 px/s would carry far past either end; the position stops at 0 or
// kContentHeight and the direction is left unchanged.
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

// The tick at -50 moves nothing but is stored, so the tick at -40 counts 10 ms: 300 + 7.5.
TEST(UpdateScroll, AClockThatStepsBackCountsAsNoTime) {
    ScrollState state;
    state.ScrollPosition = 300;
    state.LastTick = kStart;
    UpdateScroll(state, kStart - 50, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 300);
    UpdateScroll(state, kStart - 40, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 307.5);
}

// Each case starts paused, moving back, at 350 px/s and position 42, and shows what one key alone
// changes. The expected 385 and 318 come from 350 × 1.1 and 350 ÷ 1.1 ≈ 318.2, rounded. Keys such
// as '=', '_', ',' and 'q' change nothing.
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
        {'+', KeyOutcome::kGoOn, true, -1, 385},  {'-', KeyOutcome::kGoOn, true, -1, 318},
        {'=', KeyOutcome::kGoOn, true, -1, 350},  {'_', KeyOutcome::kGoOn, true, -1, 350},
        {'b', KeyOutcome::kGoOn, true, -1, 350},  {'B', KeyOutcome::kGoOn, true, -1, 350},
        {'.', KeyOutcome::kGoOn, true, -1, 350},  {',', KeyOutcome::kGoOn, true, -1, 350},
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
        EXPECT_EQ(state.Blank, c.key == 'b' || c.key == 'B' || c.key == '.');
        // Only the fine steps show the speed; the digits keep the plain picture.
        EXPECT_EQ(state.SpeedNoticeLeft > 0, c.key == '+' || c.key == '-');
    }
}

// A default state is not paused, so the first Space pauses and the second resumes.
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

namespace {

// The expected values fit ×1.1 and ÷1.1 rounded to whole px/s with a step of at least 1. For
// example 1 goes up to 2 and 5 down to 4, though plain rounding would stay put. The results are
// held within 1..2000, so 1900 goes up to 2000 and 1 stays at 1.
TEST(FineSpeed, StepsByAboutATenthWithinTheLimits) {
    struct Case {
        double speed, faster, slower;
    } cases[] = {
        {1, 2, 1},          {2, 3, 1},          {5, 6, 4},          {9, 10, 8},
        {10, 11, 9},        {28, 31, 25},       {150, 165, 136},    {750, 825, 682},
        {1550, 1705, 1409}, {1900, 2000, 1727}, {2000, 2000, 1818},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(FasterSpeed(c.speed), c.faster);
        EXPECT_EQ(SlowerSpeed(c.speed), c.slower);
    }
}

// Climbing from kSlowestSpeed by FasterSpeed must rise on each step, and SlowerSpeed must undo
// each step below the top. Each step must stay within the rounded tenth checked below.
TEST(FineSpeed, UpThenDownComesBackAndTheRangeIsCoveredBothWays) {
    for (double speed = kSlowestSpeed; speed < kFastestSpeed; speed = FasterSpeed(speed)) {
        SCOPED_TRACE(speed);
        if (FasterSpeed(speed) < kFastestSpeed) {
            EXPECT_EQ(SlowerSpeed(FasterSpeed(speed)), speed);
        }
        EXPECT_GT(FasterSpeed(speed), speed);
        // A tenth, rounded to whole pixels per second.
        EXPECT_LE(FasterSpeed(speed) - speed, std::max(1.0, 0.1 * speed + 0.5));
    }
    // Walking down from kFastestSpeed must land exactly on kSlowestSpeed rather than overshoot, so
    // it ends the loop.
    double speed = kFastestSpeed;
    int steps = 0;
    while (speed > kSlowestSpeed) speed = SlowerSpeed(speed), ++steps;
    EXPECT_EQ(speed, kSlowestSpeed);
    EXPECT_LT(steps, 100);  // a presenter can get from one end to the other
    EXPECT_GE(kFastestSpeed, SpeedTable[9]);
}

// The speed is shown rounded to whole pixels per second: 1999.6 reads as 2000.
TEST(FineSpeed, NoticeText) {
    EXPECT_EQ(SpeedNoticeText(28), "Speed 28 px/s");
    EXPECT_EQ(SpeedNoticeText(1), "Speed 1 px/s");
    EXPECT_EQ(SpeedNoticeText(1999.6), "Speed 2000 px/s");
}

// Special keys and mouse buttons share one int space, and 2 is both F2 and the middle button, so
// each lookup is checked on its own. Codes with no mapping, and -1, give nullopt.
TEST(Controls, MapGlutKeysAndButtons) {
    struct Case {
        int code;
        std::optional<Control> key, button;
    } cases[] = {
        {GlutCode::kUp, Control::kFaster, std::nullopt},
        {GlutCode::kDown, Control::kSlower, std::nullopt},
        {GlutCode::kPageDown, Control::kPageOn, std::nullopt},
        {GlutCode::kRight, Control::kPageOn, std::nullopt},
        {GlutCode::kPageUp, Control::kPageBack, std::nullopt},
        {GlutCode::kLeft, Control::kPageBack, std::nullopt},
        {GlutCode::kHome, Control::kToStart, std::nullopt},
        {GlutCode::kEnd, Control::kToEnd, std::nullopt},
        {GlutCode::kF5, Control::kPause, std::nullopt},
        {GlutCode::kLeftButton, std::nullopt, Control::kPause},
        {GlutCode::kWheelUp, std::nullopt, Control::kFaster},
        {GlutCode::kWheelDown, std::nullopt, Control::kSlower},
        {1, std::nullopt, std::nullopt},    // F1
        {2, std::nullopt, std::nullopt},    // middle button; F2
        {108, std::nullopt, std::nullopt},  // Insert
        {-1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ControlOfSpecialKey(c.code), c.key);
        EXPECT_EQ(ControlOfMouseButton(c.code), c.button);
    }
}

// A page control moves by half of this screen height, so page moves here are 500 px.
constexpr int32_t kScreen = 1000;  // half a screen: 500

// Where a control leaves the scroll: the position it is heading for (the end of a move under
// way, else the position itself), speed, pause and blank.
struct Outcome {
    double target;
    double speed;
    bool paused;
    bool blank;

    bool operator==(const Outcome&) const = default;
};

// While a glide is under way the target is its end, so a page move is judged by where it will
// stop, not by how far it has played out.
Outcome OutcomeOf(const ScrollState& state) {
    return {state.Move ? state.Move->to : state.ScrollPosition, state.Speed, state.Paused,
            state.Blank};
}

// Each case applies one control to a default state with the given position, speed and glide. Page
// moves are ±500, clamped to 0..kContentHeight. During a glide they add to its end: 1700 + 500 =
// 2200 and 1700 - 500 = 1200. Home replaces a glide outright. Only the fine steps set
// SpeedNoticeLeft.
TEST(Controls, ActOnSpeedPositionPauseAndBlank) {
    struct Case {
        const char* name;
        double position, speed;
        std::optional<Glide> move;
        Control control;
        Outcome expected;
    } cases[] = {
        {"faster", 1200, 150, {}, Control::kFaster, {1200, 165, false, false}},
        {"slower", 1200, 150, {}, Control::kSlower, {1200, 136, false, false}},
        {"slower at the floor", 1200, 1, {}, Control::kSlower, {1200, 1, false, false}},
        {"faster at the top",
         1200,
         kFastestSpeed,
         {},
         Control::kFaster,
         {1200, kFastestSpeed, false, false}},
        {"page on", 1200, 150, {}, Control::kPageOn, {1700, 150, false, false}},
        {"page back", 1200, 150, {}, Control::kPageBack, {700, 150, false, false}},
        {"page back near the start", 300, 150, {}, Control::kPageBack, {0, 150, false, false}},
        {"page back at the start", 0, 150, {}, Control::kPageBack, {0, 150, false, false}},
        {"page on near the end",
         4800,
         150,
         {},
         Control::kPageOn,
         {kContentHeight, 150, false, false}},
        {"page on during a move",
         1300,
         150,
         Glide{1200, 1700, 100},
         Control::kPageOn,
         {2200, 150, false, false}},
        {"page back during a move",
         1300,
         150,
         Glide{1200, 1700, 100},
         Control::kPageBack,
         {1200, 150, false, false}},
        {"home", 3000, 150, Glide{3000, 3500, 10}, Control::kToStart, {0, 150, false, false}},
        {"end", 3000, 150, {}, Control::kToEnd, {kContentHeight, 150, false, false}},
        {"pause", 3000, 150, {}, Control::kPause, {3000, 150, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollState state;
        state.ScrollPosition = c.position;
        state.Speed = c.speed;
        state.Move = c.move;
        ApplyControl(state, c.control, kContentHeight, kScreen);
        EXPECT_EQ(OutcomeOf(state), c.expected);
        EXPECT_EQ(state.Direction, +1);
        const bool fineStep = c.control == Control::kFaster || c.control == Control::kSlower;
        EXPECT_EQ(state.SpeedNoticeLeft, fineStep ? kSpeedNoticeMilliseconds : 0);
    }
}

// Pause and blank toggle separately, and either alone stops the scroll. The state goes from both
// set, to paused only, to blank only. After the last unblank, 1000 ms gives 750 px, so the tick
// was kept current throughout.
TEST(Controls, PauseAndBlankAreIndependentAndBothHoldTheScroll) {
    ScrollState state;
    UpdateScroll(state, kStart, kContentHeight);
    HandleKey(state, 'b');
    ApplyControl(state, Control::kPause, kContentHeight, kScreen);
    EXPECT_EQ(OutcomeOf(state), (Outcome{0, 750, true, true}));
    UpdateScroll(state, kStart + 1000, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 0);
    HandleKey(state, 'B');  // shown again, still paused
    UpdateScroll(state, kStart + 2000, kContentHeight);
    EXPECT_EQ(OutcomeOf(state), (Outcome{0, 750, true, false}));
    HandleKey(state, '.');  // blank alone also holds the scroll
    ApplyControl(state, Control::kPause, kContentHeight, kScreen);
    UpdateScroll(state, kStart + 3000, kContentHeight);
    EXPECT_EQ(OutcomeOf(state), (Outcome{0, 750, false, true}));
    HandleKey(state, '.');
    UpdateScroll(state, kStart + 4000, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 750);  // no time piled up while blank
}

// While voice follow steers, the scroll's own motion holds but a page move still glides, and
// no time piles up for when it lets go.
TEST(UpdateScroll, HeldItMovesOnlyByAGlide) {
    // Held stops the scroll's own motion for 2000 ms, yet a page move still glides to 1500 by
    // +2400. After the release, only 100 ms counts: 75 px.
    ScrollState state;
    state.ScrollPosition = 1000;
    state.Held = true;
    UpdateScroll(state, kStart, kContentHeight);
    UpdateScroll(state, kStart + 2000, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 1000);
    ApplyControl(state, Control::kPageOn, kContentHeight, kScreen);
    UpdateScroll(state, kStart + 2400, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 1500);
    UpdateScroll(state, kStart + 5000, kContentHeight);
    EXPECT_EQ(state.ScrollPosition, 1500);
    state.Held = false;
    UpdateScroll(state, kStart + 5100, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 1500 + 75);
}

// The glide is sampled every 30 ms, so index 4 is 150 ms and index 9 is 300 ms. It reaches half
// the distance at half its time, rises on every sample and moves least at the start. It ends
// exactly at the target and clears Move, leaving the pause as it was. Afterwards 1000 ms gives 750
// px, so the paused frames kept the tick current.
TEST(Controls, AHalfScreenMoveGlidesOverItsTimeThenTheScrollGoesOn) {
    ScrollState state;
    state.ScrollPosition = 1000;
    state.Paused = true;  // a paused presenter can still page
    UpdateScroll(state, kStart, kContentHeight);
    ApplyControl(state, Control::kPageOn, kContentHeight, kScreen);
    std::vector<double> positions;
    for (uint64_t t = 30; t <= 330; t += 30) {
        UpdateScroll(state, kStart + t, kContentHeight);
        positions.push_back(state.ScrollPosition);
    }
    EXPECT_DOUBLE_EQ(positions[4], 1250);  // half way after half the time
    for (std::size_t i = 1; i < 10; ++i) EXPECT_GT(positions[i], positions[i - 1]);
    // Slow at both ends, fast in the middle.
    EXPECT_LT(positions[0] - 1000, positions[5] - positions[4]);
    EXPECT_EQ(positions[9], 1500);  // after 300 ms
    EXPECT_EQ(positions[10], 1500);
    EXPECT_FALSE(state.Move.has_value());
    EXPECT_TRUE(state.Paused);

    state.Paused = false;
    UpdateScroll(state, kStart + 1330, kContentHeight);
    EXPECT_DOUBLE_EQ(state.ScrollPosition, 1500 + 750);
}

// The notice counts down by real elapsed time even while paused: 1000 ms after '+' it is 1000
// below its full length, and by 2000 ms it is 0.
TEST(Controls, TheSpeedNoticeFadesWithTimeAlsoWhilePaused) {
    ScrollState state;
    state.Paused = true;
    UpdateScroll(state, kStart, kContentHeight);
    HandleKey(state, '+');
    UpdateScroll(state, kStart + 1000, kContentHeight);
    EXPECT_EQ(state.SpeedNoticeLeft, kSpeedNoticeMilliseconds - 1000);
    UpdateScroll(state, kStart + 2000, kContentHeight);
    EXPECT_EQ(state.SpeedNoticeLeft, 0);
}

}  // namespace
