/*
 * Tests the line helpers. SplitLines breaks at CR LF, LF or CR and keeps empty lines, and one
 * break at the very end adds no line. JoinLines puts CR LF after every line, so joining and then
 * splitting gives back the same list. ReplaceAll works left to right and never rescans text it has
 * inserted.
 */
#include "script/string_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Only CR followed by LF counts as one break, so "\n\r" is two breaks with an empty line between
// them; "a\n\n" keeps one empty line after "a".
TEST(StringList, SplitsAtEveryKindOfLineBreak) {
    struct Case {
        const char* name;
        std::string_view text;
        StringList expected;
    } cases[] = {
        {"empty", "", {}},
        {"no break", "abc", {"abc"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"no break at end", "a\r\nb", {"a", "b"}},
        {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"empty lines kept", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
        {"lone break", "\r\n", {""}},
        {"two breaks at end", "a\n\n", {"a", ""}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.text), c.expected);
    }
}

TEST(StringList, JoinEndsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_THAT(SplitLines(JoinLines({"x", "", "y"})), ElementsAre("x", "", "y"));
    EXPECT_THAT(SplitLines(""), IsEmpty());
}

TEST(StringList, ReplaceAllDoesNotRescanReplacedText) {
    // The matches at 0 and 2 each become "a". In the second case, the only match "[!E]" starts at
    // index 4, and removing it forms a new "[!E]" that is not scanned again. An empty pattern
    // changes nothing.
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceAll("x[!E[!E]]y", "[!E]", ""), "x[!E]y");
    EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
    // The first four characters match; the two that remain are too short to match again.
    EXPECT_EQ(ReplaceAll("\r\n\r\n\r\n", "\r\n\r\n", "<NL>"), "<NL>\r\n");
}

}  // namespace
