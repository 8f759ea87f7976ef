// Margins from a file never leave the presentation without room for text.
#include "presenter/core/text_margins.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MarginsWithRoom, KeepsUsableMarginsAndNarrowsThoseThatLeaveNoRoom) {
    constexpr int32_t kScreen = 1920, kMinimum = 30;
    struct Case {
        Margins asked;
        Margins expected;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{40, 60}, {40, 60}},
        {{945, 945}, {945, 945}},  // exactly the minimum left
        {{5000, 0}, {1890, 0}},
        {{0, 5000}, {0, 1890}},
        {{3000, 1000}, {1417, 473}},  // narrowed in proportion
        {{INT_MAX, INT_MAX}, {945, 945}},
        {{-100000, 0}, {0, 0}},
        {{100000, -100000}, {1890, 0}},
        {{INT_MIN, INT_MIN}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.asked.left << ", " << c.asked.right);
        const Margins margins = MarginsWithRoom(kScreen, c.asked, kMinimum);
        EXPECT_EQ(margins, c.expected);
        EXPECT_GE(kScreen - margins.left - margins.right, kMinimum);
    }
}

}  // namespace
