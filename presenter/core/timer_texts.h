#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the overlays say about time and pace.

// DurationText()
// Whole seconds, rounded down, as minutes and seconds, with hours once there are any; negative
// durations read as 0.
//   DurationText(59.9) == "0:59", DurationText(754) == "12:34", DurationText(3725) == "1:02:05"
std::string DurationText(double seconds);

// ClockText()
// The time of day (seconds since midnight) and, when known, the time left.
//   ClockText(50709, 760) == "14:05:09  12:40 left", ClockText(50709, nullopt) == "14:05:09"
std::string ClockText(int32_t secondsOfDay, std::optional<double> remainingSeconds);

// PaceNoticeText()
// The notice after a fine speed step: the speed and, when the script has words, the same speed
// in words per minute.
//   PaceNoticeText(28, 139.6) == "Speed 28 px/s  140 wpm", PaceNoticeText(28, nullopt) ==
//   "Speed 28 px/s"
std::string PaceNoticeText(double speed, std::optional<double> wordsPerMinute);
