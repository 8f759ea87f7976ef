#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// What the overlays say, in the session's language; the numbers are written as the core writes
// them (DurationText, the clock's digits).

// ClockOverlayWords()
// The time of day and, when known, the time left.
//   ClockOverlayWords(50709, 760) == "14:05:09  12:40 left" (German: "14:05:09  noch 12:40")
QString ClockOverlayWords(int32_t secondsOfDay, std::optional<double> remainingSeconds);

// PaceOverlayWords()
// The notice after a fine speed step: the speed and, when the script has words, the same speed
// in words per minute.
//   PaceOverlayWords(28, 139.6) == "Speed 28 px/s  140 wpm", (28, nullopt) == "Speed 28 px/s"
QString PaceOverlayWords(double speed, std::optional<double> wordsPerMinute);

// HeldPaceOverlayWords()
// The notice while the speed keeps to a reading pace: the pace first, the speed after it.
//   HeldPaceOverlayWords(168, 21.4) == "Pace 168 wpm  (21 px/s)"
QString HeldPaceOverlayWords(double pace, double speed);
