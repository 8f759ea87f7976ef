/*
 * Checks ParseInteger and ReadInteger against one table: each entry gives the value ParseInteger
 * must return, or nullopt where the text is rejected, and ReadInteger must return the same value
 * with 0 in place of a rejection.
 */
#include "script/integer_conversion.h"

#include <gtest/gtest.h>

namespace {

// The table shows the accepted forms: leading spaces or tabs but no trailing ones, a sign only
// before any prefix, $, x or 0x for hex, % for binary ("%101" is 4 + 1 = 5) and & for octal ("&17"
// is 8 + 7 = 15). Hex keeps its 32-bit pattern, so "$FFFFFFFF" is -1, while decimal must fit
// int32.
TEST(IntegerConversion, ReadsEveryFormAndRejectsTheRest) {
    struct Case {
        const char* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {"0", 0},
        {"255", 255},
        {" 255", 255},
        {"\t 255", 255},
        {"+7", 7},
        {"-42", -42},
        {"$FF", 255},
        {"$ff", 255},
        {"xFF", 255},
        {"XfF", 255},
        {"0xFF", 255},
        {"0X10", 16},
        {"%101", 5},
        {"&17", 15},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$7FFFFFFF", INT32_MAX},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"000123", 123},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"%2", std::nullopt},
        {"&8", std::nullopt},
        {"255 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"- 5", std::nullopt},
        {"$-5", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"true", std::nullopt},
        {"$0000ff00", 0x00FF00},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(c.text), c.expected);
        EXPECT_EQ(ReadInteger(c.text), c.expected.value_or(0));
    }
}

}  // namespace
