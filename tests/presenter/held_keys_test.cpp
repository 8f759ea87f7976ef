#include "presenter/core/held_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Key events as the presentation gets them: +key a press, -key a release. `acts` lists, for
// each press in order, whether it acts.
TEST(HeldKeys, AKeyActsOnItsFirstPressOnly) {
    struct Case {
        const char* name;
        std::vector<int> events;
        std::vector<bool> acts;
    } cases[] = {
        {"taps", {+65, -65, +65, -65}, {true, true}},
        {"held: the repeats do not act", {+65, +65, +65, -65, +65}, {true, false, false, true}},
        {"another key meanwhile acts, the held one still does not",
         {+65, +66, -66, +65, +66},
         {true, true, false, true}},
        {"a release without a press changes nothing", {-65, +65, +65}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldKeys keys;
        std::vector<bool> acts;
        for (const int event : c.events) {
            if (event > 0) {
                acts.push_back(keys.Press(event));
            } else {
                keys.Release(-event);
            }
        }
        EXPECT_EQ(acts, c.acts);
    }
}

}  // namespace
