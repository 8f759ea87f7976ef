/*
 * Checks ParseCommand, which turns the bytes of one JSON command into either an Action or a
 * CommandError. It covers every command name, the arguments of loadScript, each kind of malformed
 * input, and the size limit kLargestCommandBytes. Expected actions are built with MakeAction from
 * a kind and an optional number, while slug, path and anchor are fields set or read directly. The
 * last test checks that ActionName and ActionOfName are each other's inverse over kAllActions.
 */
#include "control/command_parser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

namespace {

// MakeAction takes only a kind and a number, so the marker's slug is set afterwards.
Action MarkerAction(const char* slug) {
    Action action = MakeAction(ActionKind::kGoToMarker);
    action.slug = slug;
    return action;
}

// Every command the channel knows, with arguments where it takes any, and the action it gives.
TEST(ParseCommand, EveryCommandGivesItsAction) {
    // The numeric cases mark the accepted ranges. pxPerSecond takes both bounds, 1 and 2000, and
    // fractions such as 12.5. goTo accepts a negative position, and voiceFollow maps true to 1 and
    // false to 0.
    struct Case {
        const char* json;
        Action expected;
    } cases[] = {
        {R"({"command":"pause"})", MakeAction(ActionKind::kPause)},
        {R"({"command":"resume"})", MakeAction(ActionKind::kResume)},
        {R"({"command":"togglePause"})", MakeAction(ActionKind::kTogglePause)},
        {R"({"command":"faster"})", MakeAction(ActionKind::kFaster)},
        {R"({"command":"slower"})", MakeAction(ActionKind::kSlower)},
        {R"({"command":"speed","pxPerSecond":250})", MakeAction(ActionKind::kSpeed, 250)},
        {R"({"command":"speed","pxPerSecond":1})", MakeAction(ActionKind::kSpeed, 1)},
        {R"({"command":"speed","pxPerSecond":2000})", MakeAction(ActionKind::kSpeed, 2000)},
        {R"({"command":"speed","pxPerSecond":12.5})", MakeAction(ActionKind::kSpeed, 12.5)},
        {R"({"command":"direction","direction":-1})", MakeAction(ActionKind::kDirection, -1)},
        {R"({"command":"direction","direction":1})", MakeAction(ActionKind::kDirection, 1)},
        {R"({"command":"blank"})", MakeAction(ActionKind::kBlank)},
        {R"({"command":"unblank"})", MakeAction(ActionKind::kUnblank)},
        {R"({"command":"toggleBlank"})", MakeAction(ActionKind::kToggleBlank)},
        {R"({"command":"pageOn"})", MakeAction(ActionKind::kPageOn)},
        {R"({"command":"pageBack"})", MakeAction(ActionKind::kPageBack)},
        {R"({"command":"toStart"})", MakeAction(ActionKind::kToStart)},
        {R"({"command":"toEnd"})", MakeAction(ActionKind::kToEnd)},
        {R"({"command":"goTo","position":1200})", MakeAction(ActionKind::kGoTo, 1200)},
        {R"({"command":"goTo","position":-5})", MakeAction(ActionKind::kGoTo, -5)},
        {R"({"command":"end"})", MakeAction(ActionKind::kEnd)},
        {R"({"command":"goToMarker","slug":"A12"})", MarkerAction("A12")},
        {R"({"command":"goToMarker","slug":"story-2_b"})", MarkerAction("story-2_b")},
        {R"({"command":"nextMarker"})", MakeAction(ActionKind::kNextMarker)},
        {R"({"command":"previousMarker"})", MakeAction(ActionKind::kPreviousMarker)},
        {R"({"command":"wordsPerMinute","wpm":150})", MakeAction(ActionKind::kWordsPerMinute, 150)},
        {R"({"command":"wordsPerMinute","wpm":1000})",
         MakeAction(ActionKind::kWordsPerMinute, 1000)},
        {R"({"command":"voiceFollow","on":true})", MakeAction(ActionKind::kVoiceFollow, 1)},
        {R"({"command":"voiceFollow","on":false})", MakeAction(ActionKind::kVoiceFollow, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const ParsedCommand parsed = ParseCommand(QByteArray(c.json));
        // The parser's error message is streamed so that an unexpected refusal says why.
        ASSERT_TRUE(std::holds_alternative<Action>(parsed))
            << std::get<CommandError>(parsed).message;
        EXPECT_EQ(std::get<Action>(parsed), c.expected);
    }
}

// The path is kept exactly as sent, non-ASCII letters included. Without paragraph fields the
// anchor is absent, and with both it is ScriptAnchor{7, 31}.
TEST(ParseCommand, LoadScriptTakesAPathAndAnOptionalAnchor) {
    const ParsedCommand plain =
        ParseCommand(QByteArray(R"({"command":"loadScript","path":"/t/a.tpt"})"));
    ASSERT_TRUE(std::holds_alternative<Action>(plain));
    EXPECT_EQ(std::get<Action>(plain).path, "/t/a.tpt");
    EXPECT_EQ(std::get<Action>(plain).anchor, std::nullopt);

    const ParsedCommand anchored = ParseCommand(QByteArray(
        R"({"command":"loadScript","path":"/t/é.tpt","paragraph":7,"paragraphOffset":31})"));
    ASSERT_TRUE(std::holds_alternative<Action>(anchored));
    EXPECT_EQ(std::get<Action>(anchored).kind, ActionKind::kLoadScript);
    EXPECT_EQ(std::get<Action>(anchored).path, "/t/é.tpt");
    EXPECT_EQ(std::get<Action>(anchored).anchor, (ScriptAnchor{7, 31}));
}

// Each message is compared in full. command is filled only once a known command name has been
// read, so JSON errors and unknown names such as the case-sensitive "Pause" leave it empty. Within
// a range the bounds are exact: 2000.5 fails although 12.5 passes, and a 25-character slug fails
// where the limit is 24. The oversized input is all spaces, which is not JSON, yet it gets the
// size error, so size is checked before parsing.
TEST(ParseCommand, EveryKindOfBadCommandGetsItsOwnClearError) {
    struct Case {
        QByteArray json;
        std::string message;
        std::string command;
    } cases[] = {
        {"", "The command is not JSON: illegal value at byte 0.", ""},
        {"pause", "The command is not JSON: illegal value at byte 1.", ""},
        {R"({"command":"pause")", "The command is not JSON: unterminated string at byte 18.", ""},
        {"[1,2]", "The command must be a JSON object.", ""},
        {"{}", "The command needs \"command\" with the name of a command.", ""},
        {R"({"command":7})", "The command needs \"command\" with the name of a command.", ""},
        {R"({"command":"jump"})", "There is no command \"jump\".", ""},
        {R"({"command":"Pause"})", "There is no command \"Pause\".", ""},
        {R"({"command":"speed"})", "\"speed\" needs \"pxPerSecond\".", "speed"},
        {R"({"command":"speed","pxPerSecond":"fast"})", "\"pxPerSecond\" must be a number.",
         "speed"},
        {R"({"command":"speed","pxPerSecond":0})", "\"pxPerSecond\" must be between 1 and 2000.",
         "speed"},
        {R"({"command":"speed","pxPerSecond":2000.5})",
         "\"pxPerSecond\" must be between 1 and 2000.", "speed"},
        {R"({"command":"speed","pxPerSecond":-40})", "\"pxPerSecond\" must be between 1 and 2000.",
         "speed"},
        {R"({"command":"speed","speed":40})", "\"speed\" takes no argument \"speed\".", "speed"},
        {R"({"command":"pause","now":true})", "\"pause\" takes no argument \"now\".", "pause"},
        {R"({"command":"direction"})", "\"direction\" needs \"direction\".", "direction"},
        {R"({"command":"direction","direction":0})", "\"direction\" must be 1 or -1.", "direction"},
        {R"({"command":"direction","direction":"up"})", "\"direction\" must be 1 or -1.",
         "direction"},
        {R"({"command":"goTo"})", "\"goTo\" needs \"position\".", "goTo"},
        {R"({"command":"goTo","position":null})", "\"position\" must be a number.", "goTo"},
        {R"({"command":"goTo","position":1e300})", "\"position\" is out of range.", "goTo"},
        {R"({"command":"loadScript"})", "\"loadScript\" needs \"path\".", "loadScript"},
        {R"({"command":"loadScript","path":"a.tpt"})", "\"path\" must be an absolute path.",
         "loadScript"},
        {R"({"command":"loadScript","path":["/a"]})", "\"path\" must be a string.", "loadScript"},
        {R"({"command":"loadScript","path":"/a","paragraph":-1})",
         "\"paragraph\" must be at least 0.", "loadScript"},
        {R"({"command":"loadScript","path":"/a","paragraph":1.5})",
         "\"paragraph\" must be a whole number.", "loadScript"},
        {R"({"command":"loadScript","path":"/a","paragraphOffset":"3"})",
         "\"paragraphOffset\" must be a whole number.", "loadScript"},
        {R"({"command":"goToMarker"})", "\"goToMarker\" needs \"slug\".", "goToMarker"},
        {R"({"command":"goToMarker","slug":""})",
         "\"slug\" must be 1 to 24 letters, digits, - or _.", "goToMarker"},
        {R"({"command":"goToMarker","slug":"A 12"})",
         "\"slug\" must be 1 to 24 letters, digits, - or _.", "goToMarker"},
        {R"({"command":"goToMarker","slug":"[A12]"})",
         "\"slug\" must be 1 to 24 letters, digits, - or _.", "goToMarker"},
        {R"({"command":"goToMarker","slug":12})",
         "\"slug\" must be 1 to 24 letters, digits, - or _.", "goToMarker"},
        {R"({"command":"goToMarker","slug":"abcdefghijklmnopqrstuvwxy"})",
         "\"slug\" must be 1 to 24 letters, digits, - or _.", "goToMarker"},
        {R"({"command":"nextMarker","slug":"A"})", "\"nextMarker\" takes no argument \"slug\".",
         "nextMarker"},
        {R"({"command":"wordsPerMinute"})", "\"wordsPerMinute\" needs \"wpm\".", "wordsPerMinute"},
        {R"({"command":"wordsPerMinute","wpm":0})", "\"wpm\" must be between 1 and 1000.",
         "wordsPerMinute"},
        {R"({"command":"wordsPerMinute","wpm":"150"})", "\"wpm\" must be a number.",
         "wordsPerMinute"},
        {R"({"command":"voiceFollow"})", "\"voiceFollow\" needs \"on\".", "voiceFollow"},
        {R"({"command":"voiceFollow","on":1})", "\"on\" must be true or false.", "voiceFollow"},
        {R"({"command":"voiceFollow","on":"true"})", "\"on\" must be true or false.",
         "voiceFollow"},
        {QByteArray(kLargestCommandBytes + 1, ' '), "The command is larger than 64 KiB.", ""},
    };
    for (const Case& c : cases) {
        // Only the first 80 bytes are traced, so the 64 KiB case does not flood the output.
        SCOPED_TRACE(c.json.left(80).toStdString());
        const ParsedCommand parsed = ParseCommand(c.json);
        ASSERT_TRUE(std::holds_alternative<CommandError>(parsed));
        EXPECT_EQ(std::get<CommandError>(parsed).message, c.message);
        EXPECT_EQ(std::get<CommandError>(parsed).command, c.command);
    }
}

// A valid command padded with trailing spaces to exactly kLargestCommandBytes bytes is accepted.
// Together with the refused case one byte larger, this pins the limit as inclusive.
TEST(ParseCommand, AcceptsACommandOfExactlyTheLargestSize) {
    QByteArray json = R"({"command":"pause"})";
    json += QByteArray(kLargestCommandBytes - json.size(), ' ');
    EXPECT_TRUE(std::holds_alternative<Action>(ParseCommand(json)));
}

// Each kind's name must be non-empty and map back to that kind. Because the set removes
// duplicates, its size matching kAllActions proves no two kinds share a name. "" and "pause " give
// nothing, so the lookup is exact rather than trimmed.
TEST(ActionName, EveryActionHasItsOwnNameAndComesBackFromIt) {
    std::set<std::string_view> names;
    for (const ActionKind kind : kAllActions) {
        const std::string_view name = ActionName(kind);
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(ActionOfName(name), kind);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size(kAllActions));
    EXPECT_EQ(ActionOfName(""), std::nullopt);
    EXPECT_EQ(ActionOfName("pause "), std::nullopt);
}

}  // namespace
