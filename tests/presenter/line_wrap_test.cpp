/*
 * Checks WrapLine, which splits a line of characters, each known only as space or not and by its
 * advance, into consecutive pieces that fit an available width. Helpers turn a string into
 * characters 10 pixels wide, with ' ' as the only space. The tests compare fixed cases with
 * expected pieces, and compare random inputs with LiteralWrap, a direct reading of the rule. They
 * also check that for any width, zero or negative included, every character lands in exactly one
 * piece.
 */
#include "presenter/core/line_wrap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCharWidth = 10;

std::vector<WrapChar> CharsOf(const std::string& text) {
    std::vector<WrapChar> chars;
    for (const char c : text) chars.push_back({c == ' ', kCharWidth});
    return chars;
}

// Turns each piece's [begin, end) indices back into the substring it covers.
std::vector<std::string> Wrap(const std::string& text, int64_t availableWidth) {
    std::vector<std::string> lines;
    for (const WrapPiece& piece : WrapLine(CharsOf(text), availableWidth)) {
        lines.push_back(text.substr(piece.begin, piece.end - piece.begin));
    }
    return lines;
}

// The wrap rule taken literally: measure, give up trailing spaces and then the trailing word,
// measure again. Returns false where the rule cannot make progress.
bool LiteralWrap(const std::vector<WrapChar>& chars, int64_t available,
                 std::vector<WrapPiece>& pieces) {
    std::size_t begin = 0;
    while (begin < chars.size()) {
        std::size_t end = chars.size();
        auto width = [&] {
            int64_t w = 0;
            for (std::size_t i = begin; i < end; ++i) w += chars[i].advance;
            return w;
        };
        // Example: "aa bb cc" at 60 measures 80. Dropping "cc" leaves end at 6, and "aa bb "
        // measures 60, which fits. A single word wider than the room strips down to begin, and the
        // function then gives up.
        while (width() > available) {
            while (end > begin && chars[end - 1].isSpace) --end;
            while (end > begin && !chars[end - 1].isSpace) --end;
        }
        if (end == begin) return false;
        pieces.push_back({begin, end});
        begin = end;
    }
    return true;
}

TEST(WrapLine, BreaksAsTheRuleDescribes) {
    struct Case {
        const char* text;
        int64_t available;
        std::vector<std::string> expected;
    } cases[] = {
        {"abc", 30, {"abc"}},                // fits exactly: not wrapped
        {"aa bb cc", 60, {"aa bb ", "cc"}},  // keeps the space before the moved word
        {"aa bb cc", 79, {"aa bb ", "cc"}},
        {"aa bb cc", 30, {"aa ", "bb ", "cc"}},  // each word with its space fits, no pair
        {"aa bb cc", 49, {"aa ", "bb ", "cc"}},
        {"ab cd   ", 50, {"ab ", "cd   "}},  // spaces go first, then the word
        {"ab cd   ", 79, {"ab ", "cd   "}},
        {"  ab cd", 50, {"  ab ", "cd"}},
        {"", 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.available));
        EXPECT_EQ(Wrap(c.text, c.available), c.expected);
    }
}

TEST(WrapLine, BreaksBetweenCharactersWhereNoSpaceHelps) {
    // With no space to break at, a piece takes as many whole characters as fit, and at least one.
    // "abcdefgh" at 30 gives three characters a piece, and a zero, negative or INT64_MIN width
    // still moves one character a piece.
    struct Case {
        const char* text;
        int64_t available;
        std::vector<std::string> expected;
    } cases[] = {
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word wider than the line
        {"      ", 25, {"  ", "  ", "  "}},      // only spaces, wider than the line
        {"abc   de", 40, {"abc ", "  de"}},      // a word and its spaces wider
        {"abc", 5, {"a", "b", "c"}},             // not even one character fits
        {"a b", 0, {"a", " ", "b"}},             // no width at all
        {"a b", -100, {"a", " ", "b"}},          // margins wider than the screen
        {"ab", INT64_MIN, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.available));
        EXPECT_EQ(Wrap(c.text, c.available), c.expected);
    }
}

TEST(WrapLine, MatchesTheLiteralRuleWhereverThatEnds) {
    std::mt19937 random(7);
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<WrapChar> chars(random() % 30);
        for (WrapChar& c : chars) c = {random() % 3 == 0, int32_t(random() % 20)};
        const int64_t available = int64_t(random() % 120);
        std::vector<WrapPiece> literal;
        // Advances may be 0. Only inputs the literal rule can finish are compared, and at least
        // 1000 of the 3000 rounds must count, so that the filter leaves a real sample.
        if (!LiteralWrap(chars, available, literal)) continue;
        ++compared;
        SCOPED_TRACE(round);
        EXPECT_EQ(WrapLine(chars, available), literal);
    }
    EXPECT_GT(compared, 1000);
}

TEST(WrapLine, PlacesEveryCharacterOnceAndKeepsPiecesWithinTheWidth) {
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<WrapChar> chars(random() % 40);
        for (WrapChar& c : chars) c = {random() % 4 == 0, int32_t(random() % 25)};
        // Widths run from -20 to 79, so some rounds leave room for no character at all.
        const int64_t available = int64_t(random() % 100) - 20;
        SCOPED_TRACE(round);
        std::size_t next = 0;
        for (const WrapPiece& piece : WrapLine(chars, available)) {
            ASSERT_EQ(piece.begin, next);
            ASSERT_GT(piece.end, piece.begin);
            int64_t width = 0;
            for (std::size_t i = piece.begin; i < piece.end; ++i) width += chars[i].advance;
            // A single character wider than the room still makes a piece of its own, since a
            // character is never split.
            if (piece.end - piece.begin > 1) {
                EXPECT_LE(width, available);
            }
            next = piece.end;
        }
        EXPECT_EQ(next, chars.size());
    }
}

TEST(WrapLine, CutsAMegabyteLineWithoutSpaces) {
    const std::vector<WrapChar> chars(1 << 20, WrapChar{false, 30});
    const auto pieces = WrapLine(chars, 1920);
    // 1920 / 30 gives 64 characters a piece, so 1048576 characters make 16384 pieces. (size + 63)
    // / 64 rounds up to count a last partial piece.
    ASSERT_EQ(pieces.size(), (chars.size() + 63) / 64);
    EXPECT_THAT(pieces.front(), ::testing::Eq(WrapPiece{0, 64}));
    EXPECT_EQ(pieces.back().end, chars.size());
}

}  // namespace
