/*
 * Table-driven checks of how the command line picks the run mode and how a missing display is
 * reported. ChooseRunMode turns an argument list into a StartupRequest, whose presentScript,
 * scriptPath and targetSeconds are compared case by case. MissingDisplayMessage reads the
 * environment only through a lookup function, so each case hands it a map in place of the real
 * environment.
 */
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// A presentation is chosen only when the argument at index 2 is exactly "/A": case matters, a
// trailing blank refuses it, and "/A" at index 1 does not count. The argument at index 1 is then
// the script path, even when it is empty, and anything after "/A" is ignored.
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

// An editor presenting a copy of its script hands on the script's target duration after /A.
TEST(ChooseRunMode, TakesATargetDurationAfterSlashA) {
    // A target is taken only from --target-seconds=N following "/A", with N from 1 to 86400. The
    // cases sit on both sides of each bound (86400 against 86401, 0, -5), and a value with
    // trailing letters, an empty value or one too large for an int32 all leave no target. The same
    // option without "/A" is ignored.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // std::nullopt means the request carries no target duration.
        std::optional<int32_t> target;
    } cases[] = {
        {"none", {"lumacue", "talk.tpt", "/A"}, std::nullopt},
        {"90 seconds", {"lumacue", "talk.tpt", "/A", "--target-seconds=90"}, 90},
        {"a day", {"lumacue", "talk.tpt", "/A", "--target-seconds=86400"}, 86400},
        {"over a day", {"lumacue", "talk.tpt", "/A", "--target-seconds=86401"}, std::nullopt},
        {"zero", {"lumacue", "talk.tpt", "/A", "--target-seconds=0"}, std::nullopt},
        {"negative", {"lumacue", "talk.tpt", "/A", "--target-seconds=-5"}, std::nullopt},
        {"not a number", {"lumacue", "talk.tpt", "/A", "--target-seconds=9x"}, std::nullopt},
        {"empty", {"lumacue", "talk.tpt", "/A", "--target-seconds="}, std::nullopt},
        {"huge", {"lumacue", "talk.tpt", "/A", "--target-seconds=99999999999999"}, std::nullopt},
        {"another option", {"lumacue", "talk.tpt", "/A", "--other=90"}, std::nullopt},
        {"editor", {"lumacue", "talk.tpt", "--target-seconds=90"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseRunMode(c.arguments).targetSeconds, c.target);
    }
}

// Without a display Qt would abort with a core dump and advise reinstalling; the program says
// what is missing instead.
TEST(RunMode, AsksForAGraphicalSessionWhenThereIsNone) {
    // An empty DISPLAY counts as no display, while QT_QPA_PLATFORM alone is enough to go on.
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        bool refused;
    } cases[] = {
        {"X display", {{"DISPLAY", ":0"}}, false},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"platform chosen", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"nothing", {}, true},
        {"empty DISPLAY", {{"DISPLAY", ""}}, true},
        {"unrelated", {{"HOME", "/root"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for getenv: nullptr for a name the map lacks, otherwise a pointer into the
        // map's string, which lives as long as the case.
        const std::string message = MissingDisplayMessage([&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        });
        // The message is empty exactly when a session is found. Streaming it shows the text
        // whenever the expectation fails.
        EXPECT_EQ(message.empty(), !c.refused) << message;
        if (c.refused) {
            EXPECT_NE(message.find("graphical session"), std::string::npos);
        }
    }
}

}  // namespace
