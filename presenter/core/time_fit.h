#pragma once

#include <cstdint>

// Fitting the scroll to a target time: the speed that brings the end of the text to the reading
// line as the time is up, worked out again as the reader goes, so that pauses and jumps are made
// up for over the rest of the script.

// The paces a fit keeps to, in words per minute: slower drags, faster cannot be read.
inline constexpr double kSlowestFittedPace = 80;
inline constexpr double kFastestFittedPace = 400;

// How fast the fitted speed follows a new aim, in milliseconds: after a pause the text speeds up
// over a few seconds instead of leaping.
inline constexpr double kFitEasingMilliseconds = 2000;

// FittedSpeed()
// The speed in pixels per second that covers `distance` pixels in `secondsLeft`, kept to the
// speeds of kSlowestFittedPace..kFastestFittedPace for lines `lineHeight` pixels high holding
// `wordsPerLine` words. With no time left, the fastest of them; without words, the plain
// distance over time (at least 1 pixel per second).
//   FittedSpeed(600, 60, 60, 10) == 10 (100 wpm), FittedSpeed(600, 1, 60, 10) == 40 (400 wpm)
double FittedSpeed(double distance, double secondsLeft, int32_t lineHeight, double wordsPerLine);

// EasedSpeed()
// The speed after `elapsedMilliseconds` of following `wanted` from `current`: the gap closes
// by about two thirds every kFitEasingMilliseconds, and never overshoots.
double EasedSpeed(double current, double wanted, double elapsedMilliseconds);

// SecondsBehind()
// How late the end comes at `speed`: the time to cover `distance` less `secondsLeft`; negative
// when it comes early. 0 when there is nothing left to cover.
//   SecondsBehind(600, 10, 40) == 20
double SecondsBehind(double distance, double speed, double secondsLeft);
