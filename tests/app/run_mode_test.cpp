#include "app/run_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseRunMode, PresentsOnlyWhenTheSecondArgumentIsExactlySlashA) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool present;
        std::string script;
    } cases[] = {
        {"nothing", {"lumacue"}, false, ""},
        {"one argument", {"lumacue", "talk.tpt"}, false, ""},
        {"script then /A", {"lumacue", "my talk.tpt", "/A"}, true, "my talk.tpt"},
        {"lower-case /a", {"lumacue", "talk.tpt", "/a"}, false, ""},
        {"/A first", {"lumacue", "/A", "talk.tpt"}, false, ""},
        {"further arguments", {"lumacue", "talk.tpt", "/A", "more", "/x"}, true, "talk.tpt"},
        {"/A with a blank", {"lumacue", "talk.tpt", "/A "}, false, ""},
        {"empty script path", {"lumacue", "", "/A"}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupRequest request = ChooseRunMode(c.arguments);
        EXPECT_EQ(request.presentScript, c.present);
        EXPECT_EQ(request.scriptPath, c.script);
    }
}

}  // namespace
