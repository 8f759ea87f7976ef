/*
 * Checks that SameSecret accepts only a byte-for-byte equal secret and refuses an empty secret
 * even when it is compared with itself.
 */
#include "control/secret_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(SameSecret, OnlyTheWholeSecretMatches) {
    const QByteArray secret = "0123456789abcdef";
    // Each case differs from the secret in a single way: one letter's case, one byte short or
    // long, empty, the first byte, or a NUL in place of the last byte with the length kept at 16.
    struct Case {
        QByteArray given;
        bool expected;
    } cases[] = {
        {"0123456789abcdef", true},
        {"0123456789abcdeF", false},
        {"0123456789abcde", false},
        {"0123456789abcdef0", false},
        {"", false},
        {"1123456789abcdef", false},
        {QByteArray("0123456789abcde\0", 16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(SameSecret(c.given, secret), c.expected);
    }
    EXPECT_FALSE(SameSecret("", ""));  // no secret: nobody gets in
}

}  // namespace
