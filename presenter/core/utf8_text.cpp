/*
 * Decodes UTF-8 one character at a time. RuleFor gives each lead byte a length and the range
 * allowed for its second byte. Utf8CharAt checks the sequence against that rule, and CodePointAt
 * builds the code point only from sequences that passed. An ill-formed start counts as one invalid
 * byte, so a caller stepping by length always moves on.
 */
#include "presenter/core/utf8_text.h"

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

struct LeadRule {
    std::size_t length;
    unsigned char secondLow;  // the second byte's range excludes overlong and surrogate forms
    unsigned char secondHigh;
};

// Well-formed sequences as Unicode defines them (table 3-7 of the standard).
LeadRule RuleFor(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (InRange(lead, 0xC2, 0xDF)) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (InRange(lead, 0xE1, 0xEF)) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (InRange(lead, 0xF1, 0xF3)) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    // The bytes 0x80..0xC1 (continuation bytes and overlong two-byte leads) and 0xF5..0xFF begin
    // no sequence.
    return {0, 0, 0};
}

}  // namespace

Utf8Char Utf8CharAt(std::string_view text, std::size_t pos) {
    const LeadRule rule = RuleFor(static_cast<unsigned char>(text[pos]));
    if (rule.length == 1) return {1, true};
    // The length check comes before any read past pos, so a sequence cut short by the end of the
    // text reads nothing beyond it.
    if (rule.length == 0 || pos + rule.length > text.size()) return {1, false};
    if (!InRange(static_cast<unsigned char>(text[pos + 1]), rule.secondLow, rule.secondHigh)) {
        return {1, false};
    }
    for (std::size_t i = 2; i < rule.length; ++i) {
        // The bytes after the second only need to be continuation bytes.
        if (!InRange(static_cast<unsigned char>(text[pos + i]), 0x80, 0xBF)) return {1, false};
    }
    return {rule.length, true};
}

char32_t CodePointAt(std::string_view text, std::size_t pos) {
    const Utf8Char character = Utf8CharAt(text, pos);
    if (!character.valid) return U'\uFFFD';
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(text[i])); };
    switch (character.length) {
        case 1:
            return byte(pos);
        case 2:
            // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            return (byte(pos) & 0x1F) << 6 | (byte(pos + 1) & 0x3F);
        case 3:
            return (byte(pos) & 0x0F) << 12 | (byte(pos + 1) & 0x3F) << 6 | (byte(pos + 2) & 0x3F);
        default:
            return (byte(pos) & 0x07) << 18 | (byte(pos + 1) & 0x3F) << 12 |
                   (byte(pos + 2) & 0x3F) << 6 | (byte(pos + 3) & 0x3F);
    }
}
