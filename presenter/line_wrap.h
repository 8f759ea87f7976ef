#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One character of a script line as the wrap sees it: is it a space (byte 32, nothing else
// counts) and how far does drawing it advance the pen.
struct WrapChar {
    bool isSpace = false;
    int32_t advance = 0;
};

// A screen line: characters [begin, end) of the script line.
struct WrapPiece {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const WrapPiece&) const = default;
};

// WrapLine()
// Cuts a script line into screen lines no wider than `availableWidth`. A piece that does not
// fit first gives up its trailing spaces and then its last word, again and again, so a screen
// line keeps the spaces that stood before the word that moved on:
//   "one two three" at 8 characters' width  ->  "one two " | "three"
//   "ab cd   "      where "ab " and "cd   " fit but not the whole  ->  "ab " | "cd   "
// Text that cannot break at a space (a word with its spaces wider than the line, a run of
// spaces wider than the line, or a width of zero or less) breaks between characters instead:
// as many whole characters as fit, and never fewer than one. So every character lands on
// exactly one screen line and the wrap always ends. An empty line gives no pieces.
std::vector<WrapPiece> WrapLine(std::span<const WrapChar> chars, int64_t availableWidth);
