/*
 * Tests StringListToVars, which reads the nine settings lines off the head of a list into
 * TScriptSettings and removes them, and SettingsLines, which writes those nine lines back. In line
 * order, the lines hold the background colour, font colour, font size, speed key, centred flag,
 * horizontal and vertical flip flags, and left and right margins. The tests fix how strictly
 * numbers and flags are parsed, what a short list does, and that a written block reads back
 * unchanged.
 */
#include "script/script_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/script_error.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 8388608 is 0x800000 and 65535 is 0x00FFFF, the colours the first test expects.
StringList NineLines() {
    return {"8388608", "65535", "64", "3", "1", "1", "0", "40", "0"};
}

TEST(StringListToVars, TakesTheNineSettingsLinesOffTheHead) {
    StringList list = NineLines();
    list.push_back("[@$00FFFFFF  !]text[!SECTIONEND@]");
    TScriptSettings settings;
    StringListToVars(list, settings);

    EXPECT_EQ(settings.BackColor, 0x800000);
    EXPECT_EQ(settings.FontColor, 0x00FFFF);
    EXPECT_EQ(settings.FontSize, 64);
    EXPECT_EQ(settings.SpeedKey, '3');
    EXPECT_TRUE(settings.Centered);
    EXPECT_TRUE(settings.FlipHorizontal);
    EXPECT_FALSE(settings.FlipVertical);
    EXPECT_EQ(settings.LeftMargin, 40);
    EXPECT_EQ(settings.RightMargin, 0);
    // Only the run line after the settings is left in the list.
    EXPECT_THAT(list, ElementsAre("[@$00FFFFFF  !]text[!SECTIONEND@]"));
}

TEST(StringListToVars, NineLinesLeaveAnEmptyRunSection) {
    StringList list = NineLines();
    TScriptSettings settings;
    StringListToVars(list, settings);
    EXPECT_THAT(list, IsEmpty());
}

TEST(StringListToVars, EightLinesFailAndKeepWhatWasRead) {
    StringList list = NineLines();
    list.pop_back();
    TScriptSettings settings;
    // RightMargin is preset to 77 so the test shows that the missing ninth line leaves that field
    // as it was, while the eight fields read before the error keep their new values.
    settings.RightMargin = 77;
    try {
        StringListToVars(list, settings);
        FAIL() << "eight lines were accepted";
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "List index (0) out of bounds");
    }
    EXPECT_EQ(settings.BackColor, 0x800000);
    EXPECT_EQ(settings.LeftMargin, 40);
    EXPECT_EQ(settings.RightMargin, 77);
}

// Flags accept only exactly "1", so " 1" and "true" read as false. Numbers allow leading blanks
// and a $ hexadecimal prefix, so "$FF" reads as 255. A line that does not parse, such as "1 ",
// "true" or "", sets 0 rather than keeping the default; FontSize, written as 46 by default, reads
// "true" as 0.
TEST(StringListToVars, ReadsFlagsAndNumbersStrictly) {
    struct Case {
        const char* line;
        bool flag;
        int32_t number;
    } cases[] = {
        {"1", true, 1},   {"0", false, 0},     {"true", false, 0},   {" 1", false, 1},
        {"1 ", false, 0}, {"$FF", false, 255}, {" 255", false, 255}, {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // All the settings lines hold the same text, so each field shows how that one text parses.
        StringList list(kSettingsLineCount, c.line);
        TScriptSettings settings;
        StringListToVars(list, settings);
        EXPECT_EQ(settings.Centered, c.flag);
        EXPECT_EQ(settings.FlipVertical, c.flag);
        EXPECT_EQ(settings.FontSize, c.number);
        EXPECT_EQ(settings.LeftMargin, c.number);
    }
}

TEST(StringListToVars, SpeedKeyIsTheFirstCharacterOfItsLine) {
    StringList list = NineLines();
    // Only the first character is taken. An empty line leaves the key as it was, so the '2' preset
    // below survives.
    list[3] = "7 and the rest";
    TScriptSettings settings;
    StringListToVars(list, settings);
    EXPECT_EQ(settings.SpeedKey, '7');

    list = NineLines();
    list[3] = "";
    settings.SpeedKey = '2';
    StringListToVars(list, settings);
    EXPECT_EQ(settings.SpeedKey, '2');
}

TEST(SettingsLines, WritesTheBlockTheReaderReadsBack) {
    TScriptSettings settings;
    // A negative colour and negative margins are written in plain decimal, as "-1" and "-20"; the
    // untouched defaults come out as 16777215, 46 and the 0 flags.
    settings.BackColor = -1;
    settings.SpeedKey = '/';
    settings.FlipHorizontal = true;
    settings.LeftMargin = -20;
    settings.RightMargin = 500;
    StringList lines = SettingsLines(settings);
    EXPECT_THAT(lines, ElementsAre("-1", "16777215", "46", "/", "0", "1", "0", "-20", "500"));

    TScriptSettings readBack;
    readBack.FontSize = 0;
    StringListToVars(lines, readBack);
    EXPECT_EQ(readBack.BackColor, settings.BackColor);
    EXPECT_EQ(readBack.FontColor, settings.FontColor);
    EXPECT_EQ(readBack.FontSize, settings.FontSize);
    EXPECT_EQ(readBack.SpeedKey, settings.SpeedKey);
    EXPECT_EQ(readBack.FlipHorizontal, settings.FlipHorizontal);
    EXPECT_EQ(readBack.LeftMargin, settings.LeftMargin);
    EXPECT_EQ(readBack.RightMargin, settings.RightMargin);
}

}  // namespace
