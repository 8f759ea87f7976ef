#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "presenter/core/line_layout.h"

// How fast the text is read and how long it has to go: the speed in words per minute, the time
// left at the current speed, and the speed that would end on time.

// WordsIn()
// Words in a stretch of text: runs of characters other than blanks (space, tab).
//   WordsIn("  Good  evening, all ") == 3
int64_t WordsIn(std::string_view text);

// WordsPerScreenLine()
// The average words of the screen lines laid out so far, or nullopt before there is one.
std::optional<double> WordsPerScreenLine(const ScriptLayout& layout);

// WordsPerMinute(), SpeedForWordsPerMinute()
// A speed in pixels per second as words per minute and back, for lines `lineHeight` pixels high
// holding `wordsPerLine` words on average. The speed is kept within kSlowestSpeed..kFastestSpeed.
//   WordsPerMinute(60, 60, 8) == 480, SpeedForWordsPerMinute(150, 60, 10) == 15
double WordsPerMinute(double pixelsPerSecond, int32_t lineHeight, double wordsPerLine);
double SpeedForWordsPerMinute(double wordsPerMinute, int32_t lineHeight, double wordsPerLine);

// EndPosition()
// The scroll position at which the bottom of the last of `lineCount` screen lines reaches the
// reading line: from then on nothing is left to read.
//   EndPosition(10, 60, 768, 256) == 768 - 256 + 600 == 1112
double EndPosition(int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                   int32_t readingLine);

// RemainingSeconds()
// Seconds at `speed` pixels per second from `position` to `endPosition`; 0 once there, nullopt
// at a speed below kSlowestSpeed (the scroll creeps or stands).
//   RemainingSeconds(112, 1112, 50) == 20
std::optional<double> RemainingSeconds(double position, double endPosition, double speed);

// EstimatedLineCount()
// The screen lines a whole script will make, from the first `laidOutLines` of them that hold
// `laidOutBytes` of its `totalBytes`: the layout of a long script runs only a little ahead of
// the scroll. Exact once everything is laid out.
//   EstimatedLineCount(100, 2500, 10000) == 400
int64_t EstimatedLineCount(int64_t laidOutLines, int64_t laidOutBytes, int64_t totalBytes);

// SpeedToEndIn()
// The speed that covers `distance` pixels in `seconds`, within kSlowestSpeed..kFastestSpeed;
// nullopt when no time is left.
//   SpeedToEndIn(3000, 60) == 50
std::optional<double> SpeedToEndIn(double distance, double seconds);
