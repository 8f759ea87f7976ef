/*
 * Tests WhyNotAScript, which returns no reason for a list that opens with nine well-formed
 * settings lines, with or without run lines after them. For any other list it returns a sentence
 * naming the first problem: too few lines, the first settings line whose text does not fit its
 * field, or a line holding a NUL byte.
 */
#include "script/script_shape.h"

#include <gtest/gtest.h>

#include <string>

namespace {

StringList Settings() {
    return {"8388608", "65535", "64", "3", "1", "1", "0", "40", "0"};
}

// Counts lines from 1, as the reasons do, so With(3, "large") replaces index 2, the font size.
StringList With(std::size_t line, std::string text) {
    StringList lines = Settings();
    lines[line - 1] = std::move(text);
    return lines;
}

TEST(WhyNotAScript, TakesWhatTheEditorWritesAndNamesTheFirstLineThatIsNot) {
    StringList withRuns = Settings();
    withRuns.push_back("[@$0000FFFF  !]Ladies and gentlemen,");
    withRuns.push_back("[!SECTIONEND@]");
    // The binary case builds its line with an explicit length of 6, so the NUL byte stays inside
    // the string instead of ending it.
    struct Case {
        const char* name;
        StringList lines;
        std::optional<std::string> reason;
    } cases[] = {
        {"the settings alone", Settings(), std::nullopt},
        {"settings and runs", withRuns, std::nullopt},
        {"a hexadecimal colour", With(1, "$FF"), std::nullopt},
        {"a negative margin", With(9, "-20"), std::nullopt},
        {"a password file",
         {"root:x:0:0:root:/root:/bin/bash", "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin"},
         "it has 2 lines, fewer than the nine settings lines a script starts with"},
        {"nothing", {}, "it has 0 lines, fewer than the nine settings lines a script starts with"},
        {"nine lines of prose", StringList(9, "Once upon a time"),
         "line 1 should be the background colour, a number"},
        {"a font size in words", With(3, "large"), "line 3 should be the font size, a number"},
        {"no speed key", With(4, ""), "line 4 should be the speed key, a character"},
        {"a flag in words", With(6, "true"), "line 6 should be the horizontal flip flag, 0 or 1"},
        {"a margin with a blank after it", With(8, "40 "),
         "line 8 should be the left margin, a number"},
        {"binary bytes",
         With(2, std::string("65\0"
                             "535",
                             6)),
         "line 2 holds a NUL byte: this is no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are optionals, so a reason given for a real script fails this check, just as
        // a missing one does.
        EXPECT_EQ(WhyNotAScript(c.lines), c.reason);
    }
}

}  // namespace
