/*
 * Converts script text to a signed 32-bit integer. ParseInteger strips leading blanks and a sign,
 * lets TakeBasePrefix choose the base, and accumulates digits against a limit. It returns nullopt
 * on any failure, which ReadInteger turns into 0.
 */
#include "script/integer_conversion.h"

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above every base used, so any character that is not a hex digit fails the digit >=
    // base check in ParseInteger.
    return 99;
}

// Splits off the base prefix, if any, and returns the base it selects.
int TakeBasePrefix(std::string_view& text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        return 16;
    }
    // A bare sign or an empty text keeps base 10 here; with no digits left, ParseInteger then
    // returns nullopt.
    if (text.empty()) return 10;
    switch (text.front()) {
        case '$':
        case 'x':
        case 'X':
            text.remove_prefix(1);
            return 16;
        case '%':
            text.remove_prefix(1);
            return 2;
        case '&':
            text.remove_prefix(1);
            return 8;
        default:
            return 10;
    }
}

}  // namespace

std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    const int base = TakeBasePrefix(text);
    if (text.empty()) return std::nullopt;

    // Prefixed numbers may fill all 32 bits; decimal ones are limited by the sign.
    const uint64_t limit = base != 10 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        value = value * base + digit;
        // Checking after each digit keeps the 64-bit value at most 0xFFFFFFFF before the next
        // multiply by at most 16, so it cannot overflow.
        if (value > limit) return std::nullopt;
    }

    const auto bits = static_cast<uint32_t>(value);
    // Negation is done on unsigned bits so that -2147483648 wraps to 0x80000000 without signed
    // overflow; "-$1" gives 0xFFFFFFFF, read as -1.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

int32_t ReadInteger(std::string_view text) {
    return ParseInteger(text).value_or(0);
}
