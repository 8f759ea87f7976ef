// Without a translation the overlays say what the core's texts say.

#include <gtest/gtest.h>

#include <optional>

#include "presenter/core/timer_texts.h"
#include "presenter/overlay_texts.h"

namespace {

TEST(OverlayTexts, InEnglishTheyAreTheCoresTexts) {
    const struct {
        int32_t secondsOfDay;
        double speed;
        std::optional<double> remaining;
        std::optional<double> wordsPerMinute;
    } cases[] = {
        {50709, 28, 760, 139.6}, {0, 1550, std::nullopt, std::nullopt}, {86399, 1, 3725, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsOfDay);
        EXPECT_EQ(ClockOverlayWords(c.secondsOfDay, c.remaining).toStdString(),
                  ClockText(c.secondsOfDay, c.remaining));
        EXPECT_EQ(PaceOverlayWords(c.speed, c.wordsPerMinute).toStdString(),
                  PaceNoticeText(c.speed, c.wordsPerMinute));
    }
}

// With a pace, the notice leads with it: the talent and operator think in words a minute.
TEST(OverlayTexts, AHeldPaceComesFirst) {
    EXPECT_EQ(HeldPaceOverlayWords(168, 21.4).toStdString(), "Pace 168 wpm  (21 px/s)");
    EXPECT_EQ(HeldPaceOverlayWords(152.4, 19.6).toStdString(), "Pace 152 wpm  (20 px/s)");
}

}  // namespace
