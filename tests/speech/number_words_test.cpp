/*
 * Checks the three number-to-words functions against tables of digit strings and their expected
 * words. NumberWords reads a digit string as a reader would say it, OrdinalWords gives the ordinal
 * reading, and CardinalWords spells out an unsigned 64-bit value in full.
 */
#include "speech/number_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The table pins the reading rules. 1999 and 2024 are said in pairs like years, 1905 with 'oh' for
// its zero, and 1900 as 'nineteen hundred'. 1000, 2005 and 2100 stay in thousands. A comma forces
// the thousands reading, so 1,999 is not said as a year. Digits after a point are said one by one.
// A leading zero turns each zero into 'oh'. 18446744073709551616 is one past the largest unsigned
// 64-bit value and is read digit by digit.
TEST(NumberWords, DigitsAreSaidAsAReaderSaysThem) {
    struct Case {
        const char* digits;
        Words expected;
    } cases[] = {
        {"0", {"zero"}},
        {"7", {"seven"}},
        {"13", {"thirteen"}},
        {"42", {"forty", "two"}},
        {"90", {"ninety"}},
        {"100", {"one", "hundred"}},
        {"305", {"three", "hundred", "five"}},
        {"999", {"nine", "hundred", "ninety", "nine"}},
        {"1000", {"one", "thousand"}},
        {"1999", {"nineteen", "ninety", "nine"}},
        {"1905", {"nineteen", "oh", "five"}},
        {"1900", {"nineteen", "hundred"}},
        {"2005", {"two", "thousand", "five"}},
        {"2024", {"twenty", "twenty", "four"}},
        {"2100", {"two", "thousand", "one", "hundred"}},
        {"1,999", {"one", "thousand", "nine", "hundred", "ninety", "nine"}},
        {"10,000", {"ten", "thousand"}},
        {"1,000,000", {"one", "million"}},
        {"2500000", {"two", "million", "five", "hundred", "thousand"}},
        {"3.5", {"three", "point", "five"}},
        {"3.14", {"three", "point", "one", "four"}},
        {"0.5", {"zero", "point", "five"}},
        {"007", {"oh", "oh", "seven"}},
        {"18446744073709551616",
         {"one",   "eight", "four", "four", "six",  "seven", "four", "four", "zero", "seven",
          "three", "seven", "zero", "nine", "five", "five",  "one",  "six",  "one",  "six"}},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT_EQ, so the trace names the digit string behind a failure.
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(NumberWords(c.digits), c.expected);
    }
}

// Only the last word takes the ordinal form: 21 becomes 'twenty first' and 100 becomes 'one
// hundredth'.
TEST(NumberWords, OrdinalsEndInTheirOwnWord) {
    struct Case {
        const char* digits;
        Words expected;
    } cases[] = {
        {"1", {"first"}},
        {"2", {"second"}},
        {"3", {"third"}},
        {"4", {"fourth"}},
        {"5", {"fifth"}},
        {"8", {"eighth"}},
        {"9", {"ninth"}},
        {"12", {"twelfth"}},
        {"20", {"twentieth"}},
        {"21", {"twenty", "first"}},
        {"100", {"one", "hundredth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(OrdinalWords(c.digits), c.expected);
    }
}

TEST(NumberWords, CardinalsUpToTheLargestNumber) {
    // The empty thousands group of 1,000,001 is skipped entirely, giving 'one million one'.
    EXPECT_EQ(CardinalWords(1'000'001), (Words{"one", "million", "one"}));
    // This is the largest unsigned 64-bit value. Only the ends are checked: 'eighteen' for the
    // leading group and 'fifteen' for the last one.
    EXPECT_EQ(CardinalWords(18'446'744'073'709'551'615ULL).front(), "eighteen");
    EXPECT_EQ(CardinalWords(18'446'744'073'709'551'615ULL).back(), "fifteen");
}

}  // namespace
