#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One unit of a script line as the wrap sees it, the smallest stretch a line may break around
// (a character, or a whole cluster of them where they draw as one): is it a space (byte 32,
// nothing else counts) and how far does drawing it advance the pen.
struct WrapChar {
    bool isSpace = false;
    int32_t advance = 0;
};

// A screen line: units [begin, end) of the script line.
struct WrapPiece {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const WrapPiece&) const = default;
};

// FirstPieceEnd()
// Where the first screen line of `chars` ends. A piece that does not fit first gives up its
// trailing spaces and then its last word, again and again, so a screen line keeps the spaces
// that stood before the word that moved on:
//   "one two three" at 8 characters' width  ->  "one two " | "three"
//   "ab cd   "      where "ab " and "cd   " fit but not the whole  ->  "ab " | "cd   "
// Text that cannot break at a space (a word with its spaces wider than the line, a run of
// spaces wider than the line, or a width of zero or less) breaks between units instead: as
// many whole units as fit, and never fewer than one. 0 only for no units at all. Reads the
// units only up to the first one that does not fit.
std::size_t FirstPieceEnd(std::span<const WrapChar> chars, int64_t availableWidth);

// WrapLine()
// Cuts a script line into screen lines no wider than `availableWidth`, each as FirstPieceEnd
// cuts the rest. So every unit lands on exactly one screen line and the wrap always ends. An
// empty line gives no pieces.
std::vector<WrapPiece> WrapLine(std::span<const WrapChar> chars, int64_t availableWidth);
