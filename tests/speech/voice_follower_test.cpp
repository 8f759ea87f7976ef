#include "speech/voice_follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// A follower switched on and restarted at `word`, as the frame loop does at `now`.
VoiceFollower FollowerAt(int64_t word, double now, int64_t& restart) {
    VoiceFollower follower;
    follower.SetOn(true);
    restart = follower.TakeRestart(now, false).value();
    follower.Restarted(word);
    return follower;
}

TEST(VoiceFollower, StatusGoesFromListeningToFollowingToLostAndBack) {
    int64_t restart = 0;
    VoiceFollower follower = FollowerAt(0, 0, restart);
    EXPECT_EQ(follower.Status(), VoiceStatus::kListening);
    EXPECT_EQ(follower.Word(), 0);

    follower.Heard({restart, 5, true}, 1.0);
    EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);
    EXPECT_EQ(follower.Word(), 5);

    // Speech that matches nothing: lost only once it has gone on for the whole while.
    double now = 1.5;
    for (; now - 1.5 < VoiceFollower::kLostAfterSeconds; now += 0.25) {
        follower.Heard({restart, 5, false}, now);
        EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing) << now;
    }
    follower.Heard({restart, 5, false}, now);
    EXPECT_EQ(follower.Status(), VoiceStatus::kLost);
    // Silence leaves it lost: the place is still not found.
    EXPECT_EQ(follower.Status(), VoiceStatus::kLost);

    follower.Heard({restart, 6, true}, now + 30);
    EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);
    EXPECT_EQ(follower.Word(), 6);
}

// Short stretches without a match between matches (a misheard phrase, a cough) are no loss,
// however many there are; nor is a long silence.
TEST(VoiceFollower, GapsBetweenMatchesAreNoLoss) {
    int64_t restart = 0;
    VoiceFollower follower = FollowerAt(0, 0, restart);
    double now = 0;
    for (int i = 0; i < 20; ++i) {
        follower.Heard({restart, i, true}, now += 0.3);
        follower.Heard({restart, i, false}, now += 1);
        follower.Heard({restart, i, false}, now += 1.5);
        EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);
    }
    now += 120;
    EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);
    EXPECT_TRUE(follower.Steering(now, false));
}

TEST(VoiceFollower, AKeyTakesOverAndVoiceGoesOnFromWhereItLeftTheText) {
    int64_t restart = 0;
    VoiceFollower follower = FollowerAt(0, 0, restart);
    follower.Heard({restart, 12, true}, 1);
    ASSERT_TRUE(follower.Steering(1, false));

    follower.TakenOver(2);  // PageDown
    EXPECT_FALSE(follower.Steering(2, false));
    // A report the speech side made before it learnt of the hand-over is no guide.
    follower.Heard({restart, 13, true}, 2.2);
    EXPECT_FALSE(follower.TakeRestart(2.5, false));
    follower.TakenOver(2.6);  // PageDown again
    const double settled = 2.6 + VoiceFollower::kHandOverSeconds;
    EXPECT_FALSE(follower.TakeRestart(settled - 0.01, false));
    EXPECT_FALSE(follower.TakeRestart(settled + 0.5, true)) << "a glide still plays";
    EXPECT_FALSE(follower.Steering(settled + 0.5, true));

    const std::optional<int64_t> next = follower.TakeRestart(settled + 0.6, false);
    ASSERT_TRUE(next);
    EXPECT_NE(*next, restart);
    EXPECT_FALSE(follower.TakeRestart(settled + 0.7, false)) << "only once";
    follower.Restarted(40);
    EXPECT_EQ(follower.Word(), 40);
    EXPECT_EQ(follower.Status(), VoiceStatus::kListening);
    EXPECT_TRUE(follower.Steering(settled + 0.7, false));

    follower.Heard({restart, 14, true}, settled + 1);  // from before the hand-over
    EXPECT_EQ(follower.Word(), 40);
    follower.Heard({*next, 42, true}, settled + 2);
    EXPECT_EQ(follower.Word(), 42);
    EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);
}

TEST(VoiceFollower, OffOrUnavailableItNeverSteers) {
    VoiceFollower follower;
    EXPECT_FALSE(follower.Steering(0, false));
    EXPECT_FALSE(follower.TakeRestart(0, false));
    follower.TakenOver(0);
    follower.SetOn(true);
    follower.SetAvailable(false);
    EXPECT_EQ(follower.Status(), VoiceStatus::kUnavailable);
    ASSERT_TRUE(follower.TakeRestart(0, false));
    EXPECT_FALSE(follower.Steering(5, false));
    follower.SetAvailable(true);
    EXPECT_TRUE(follower.Steering(5, false));
    follower.SetOn(false);
    EXPECT_FALSE(follower.Steering(6, false));
}

// The input goes while voice steers: it stops steering, says so, and asks the caller to hold
// the text once; when the input is back voice goes on from the reading line, not from a report
// made before the loss.
TEST(VoiceFollower, ALostInputHoldsTheTextUntilItIsBack) {
    int64_t restart = 0;
    VoiceFollower follower = FollowerAt(0, 0, restart);
    follower.Heard({restart, 12, true}, 1);
    ASSERT_TRUE(follower.Steering(1, false));

    EXPECT_TRUE(follower.InputLost()) << "voice had the text in hand: the caller holds it";
    EXPECT_EQ(follower.Status(), VoiceStatus::kUnavailable);
    EXPECT_FALSE(follower.Steering(2, false));
    EXPECT_FALSE(follower.InputLost()) << "a second failure to open is no new loss";
    follower.TakenOver(3);  // the operator moves the text meanwhile
    EXPECT_FALSE(follower.Steering(10, false));

    follower.InputBack();
    EXPECT_FALSE(follower.Steering(10, false)) << "not before the restart at the reading line";
    const std::optional<int64_t> next = follower.TakeRestart(10, false);
    ASSERT_TRUE(next);
    follower.Restarted(30);
    EXPECT_EQ(follower.Status(), VoiceStatus::kListening);
    EXPECT_TRUE(follower.Steering(10, false));
    follower.Heard({restart, 13, true}, 10.5);  // heard before the loss
    EXPECT_EQ(follower.Word(), 30);
    follower.Heard({*next, 31, true}, 11);
    EXPECT_EQ(follower.Status(), VoiceStatus::kFollowing);

    // Off, the loss asks nothing of the text; switched on again, the input starts afresh.
    follower.SetOn(false);
    EXPECT_FALSE(follower.InputLost());
    follower.SetOn(true);
    EXPECT_NE(follower.Status(), VoiceStatus::kUnavailable);
}

// The scroll's way to the tracked line, frame by frame at 60 frames a second: it never goes past
// the target, never faster than the readable limit, never back, and arrives.
TEST(GlideToward, EasesToTheTargetWithinTheReadableSpeed) {
    constexpr double kFrame = 1.0 / 60;
    constexpr double kLineHeight = 60;
    const double fastest = kFastestLinesPerSecond * kLineHeight * kFrame;
    struct Case {
        double from;
        double to;
    } cases[] = {{0, 15}, {0, 60}, {1000, 1060}, {0, 3000}, {3000, 0}, {500, 499.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        double position = c.from;
        int frames = 0;
        while (position != c.to && frames < 100000) {
            const double next = GlideToward(position, c.to, kFrame, kLineHeight);
            EXPECT_LE(std::abs(next - position), fastest + 1e-9);
            EXPECT_LE(std::abs(c.to - next), std::abs(c.to - position)) << "no step away";
            EXPECT_GE((c.to - next) * (c.to - c.from), 0) << "no step past the target";
            position = next;
            ++frames;
        }
        EXPECT_EQ(position, c.to);
        // A catch-up takes as long as the readable speed asks, and a word's nudge well under
        // a second.
        const double seconds = frames * kFrame;
        EXPECT_GE(seconds + kFrame,
                  std::abs(c.to - c.from) / (kFastestLinesPerSecond * kLineHeight));
        if (std::abs(c.to - c.from) <= kLineHeight) {
            EXPECT_LT(seconds, 3.0);
        }
    }
}

TEST(GlideToward, NoTimeNoMove) {
    EXPECT_EQ(GlideToward(100, 200, 0, 60), 100);
    EXPECT_EQ(GlideToward(100, 100, 1, 60), 100);
}

}  // namespace
