#pragma once

#include <cstdint>

// How fast the text is read and how long it has to go: the speed in words per minute and the lines
// a partly laid-out script will make.

// WordsPerMinute(), SpeedForWordsPerMinute()
// A speed in pixels per second as words per minute and back, for lines `lineHeight` pixels high
// holding `wordsPerLine` words on average. The speed for a target is kept within
// kSlowestSpeed..kFastestSpeed; without words it is the slowest.
//   WordsPerMinute(60, 60, 8) == 480, SpeedForWordsPerMinute(150, 60, 10) == 15
double WordsPerMinute(double pixelsPerSecond, int32_t lineHeight, double wordsPerLine);
double SpeedForWordsPerMinute(double wordsPerMinute, int32_t lineHeight, double wordsPerLine);

// FasterPace(), SlowerPace()
// One fine step of a reading pace: about 5%, at least 1 word a minute, rounded to whole words
// and kept within kSlowestWordsPerMinute..kFastestWordsPerMinute. A step up followed by a step
// down gives back the pace one started from.
//   FasterPace(160) == 168, SlowerPace(168) == 160, FasterPace(10) == 11, SlowerPace(1) == 1
double FasterPace(double wordsPerMinute);
double SlowerPace(double wordsPerMinute);

// EstimatedLineCount()
// The screen lines a whole script will make, from the first `laidOutLines` of them that hold
// `laidOutBytes` of its `totalBytes`: the layout of a long script runs only a little ahead of
// the scroll. Exact once everything is laid out.
//   EstimatedLineCount(100, 2500, 10000) == 400
int64_t EstimatedLineCount(int64_t laidOutLines, int64_t laidOutBytes, int64_t totalBytes);
