/*
 * Checks UTF-8 decoding at a byte offset: Utf8CharAt gives a sequence's length and whether it is
 * well formed, and CodePointAt gives the code point it stands for.
 */
#include "presenter/core/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Any malformed sequence, whether overlong, a surrogate, above the Unicode range, cut short or
// broken by a bad continuation byte, counts as one invalid byte, so a reader stepping by the
// returned length always advances and picks up again at the next byte.
TEST(Utf8CharAt, TakesWellFormedSequencesWholeAndStrayBytesAlone) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
        bool valid;
    } cases[] = {
        {"ascii", "a", 1, true},
        {"two bytes", "\xC3\xA9x", 2, true},
        {"three bytes", "\xE2\x82\xAC", 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", 4, true},
        {"continuation byte", "\x80", 1, false},
        {"overlong", "\xC0\xAF", 1, false},
        {"overlong three", "\xE0\x80\xAF", 1, false},
        {"surrogate", "\xED\xA0\x80", 1, false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 1, false},
        {"cut short", "\xE2\x82", 1, false},
        {"bad continuation", "\xE2\x28\xA1", 1, false},
        {"lead FF", "\xFF", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf8Char character = Utf8CharAt(c.text, 0);
        EXPECT_EQ(character.length, c.length);
        EXPECT_EQ(character.valid, c.valid);
    }
}

// Malformed input decodes to the replacement character U+FFFD rather than to a partial value,
// including a four-byte sequence missing its last byte.
TEST(CodePointAt, DecodesEachLengthAndReplacesStrayBytes) {
    struct Case {
        const char* name;
        std::string text;
        char32_t expected;
    } cases[] = {
        {"ascii", "a", U'a'},
        {"two bytes", "\xC3\xA9", U'\u00E9'},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC'},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600'},
        {"highest", "\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
        {"surrogate", "\xED\xA0\x80", U'\uFFFD'},
        {"cut short", "\xF0\x9F\x98", U'\uFFFD'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePointAt(c.text, 0), c.expected);
    }
}

}  // namespace
