#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "speech/script_words.h"

// Where voice following meets the laid-out script: the word the reading line shows, and the
// scroll position that brings a word's screen line to the reading line.

// FirstWordFrom()
// The first script word at or after UTF-16 `offset` of `paragraph` (the start of a screen
// line); past the last word, the last word; nullopt for a script without words.
//   places {0,0} {0,6} {2,0}: FirstWordFrom(places, 0, 3) == 1, FirstWordFrom(places, 1, 0) == 2
std::optional<int64_t> FirstWordFrom(const std::vector<ScriptWordPlace>& places, int64_t paragraph,
                                     int64_t offset);

// PositionReading()
// The scroll position that draws screen line `line` across the reading line, `fraction`
// (0..1) of its height above it: the words early in a line are read near its top, those late
// in it near its bottom, so the text moves on smoothly word by word. The line always holds the
// reading line's row.
//   PositionReading(0, 0, 60, 768, 256) == 768 + 60 - 256 == 572
double PositionReading(int64_t line, double fraction, int32_t lineHeight, int32_t screenHeight,
                       int32_t readingLine);
