/*
 * Formats durations, the time of day and speed notices as overlay text, building on
 * SpeedNoticeText.
 */
#include "presenter/core/timer_texts.h"

#include <cmath>
#include <cstdio>

#include "presenter/core/scroll_control.h"

namespace {

std::string TwoDigits(int64_t value) {
    char text[8];
    // Callers here pass 0..99, so % 100 leaves their values as they are. The result is
    // zero-padded: 5 gives "05".
    std::snprintf(text, sizeof text, "%02d", int(value % 100));
    return text;
}

}  // namespace

std::string DurationText(double seconds) {
    // Capping at 1e12 keeps the floor within int64_t. Zero, negative and NaN seconds all fail the
    // > 0 test and give 0.
    const int64_t whole = seconds > 0 ? int64_t(std::floor(std::min(seconds, 1e12))) : 0;
    const int64_t hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0) {
        return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(rest);
    }
    return std::to_string(minutes) + ":" + TwoDigits(rest);
}

std::string ClockText(int32_t secondsOfDay, std::optional<double> remainingSeconds) {
    // The double modulo maps any seconds, negative ones too, into 0..86399: -1 becomes 86399,
    // which is 23:59:59.
    const int32_t s = ((secondsOfDay % 86400) + 86400) % 86400;
    std::string text = TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
    if (remainingSeconds) text += "  " + DurationText(*remainingSeconds) + " left";
    return text;
}

std::string PaceNoticeText(double speed, std::optional<double> wordsPerMinute) {
    std::string text = SpeedNoticeText(speed);
    if (wordsPerMinute) text += "  " + std::to_string(std::lround(*wordsPerMinute)) + " wpm";
    return text;
}
