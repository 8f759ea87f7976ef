/*
 * Checks ReflowParagraphs against a table of inputs and expected outputs: a single CRLF is dropped
 * so lines join, while a doubled CRLF survives as a paragraph break.
 */
#include "editor/text/text_reflow.h"

#include <gtest/gtest.h>

namespace {

TEST(ReflowParagraphs, JoinsLinesAndKeepsParagraphBreaks) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ab\r\n cd", "ab cd"},
        {"ab\r\ncd", "abcd"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\n\r\nb", "a\r\n\r\nb"},
        {"a\r\n\r\n\r\n\r\nb", "a\r\n\r\n\r\n\r\nb"},
        {"a\r\nb\r\n\r\nc\r\nd", "ab\r\n\r\ncd"},
        {"a<NL>b", "a\r\n\r\nb"},
        {"", ""},
    };
    for (const auto& c : cases) {
        // Labels any failure with its input text, so the failing row of the table can be found.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReflowParagraphs(c.text), c.expected);
    }
}

}  // namespace
