#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "script/markers.h"

// Where the clock overlay shows on the talent's screen, if at all.
enum class ClockCorner { kOff, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// What the talent's screen shows of the way through the script, if anything: a small bar or the
// time left, in the lower right corner, clear of the text.
enum class ProgressDisplay { kOff, kBar, kTimeLeft };

// The user's presentation preferences that a script does not hold. They live in the user's
// settings (organisation and application "Lumacue Pro"), so the presentation process that
// Start launches reads what the editor's options dialog wrote.
struct PresentationOptions {
    std::string screenName;                 // empty: the primary screen
    bool readingCue = false;                // the eye-line triangle at the left edge
    int32_t readingCueHeightPercent = 33;   // from the top of the reading direction, 0..100
    bool countdown = false;                 // a count in the centre before the text moves
    int32_t countdownSeconds = 3;           // kCountdownShortest..kCountdownLongest
    ClockCorner clock = ClockCorner::kOff;  // time of day and time left over the text
    MarkerDisplay markers = MarkerDisplay::kAsTyped;
    bool voiceFollow = false;  // the text follows the reader's voice from the start
    std::string microphone{};  // the input's description; empty: the default input
    bool readingPace = false;  // speed and fine steps in words per minute, from a start pace
    int32_t readingPaceWordsPerMinute = 160;  // kSlowestReadingPace..kFastestReadingPace
    bool fitToTarget = false;                 // the pace ends the script on its target duration
    bool firstLineAtReadingLine = false;      // not below the screen: no wait for the first line
    ProgressDisplay progress = ProgressDisplay::kOff;
    // Not kept with the options: the target duration of the script being presented, which the
    // user's settings keep by the script's path.
    std::optional<int32_t> targetSeconds{};

    bool operator==(const PresentationOptions&) const = default;
};

// The countdown's length in whole seconds.
inline constexpr int32_t kCountdownShortest = 1;
inline constexpr int32_t kCountdownLongest = 10;

// The reading paces the options offer, in words per minute.
inline constexpr int32_t kSlowestReadingPace = 40;
inline constexpr int32_t kFastestReadingPace = 600;

// Values outside their ranges read as the nearest allowed one; missing ones as the defaults.
// Saving throws when the settings file cannot be written.
PresentationOptions LoadPresentationOptions();
void SavePresentationOptions(const PresentationOptions& options);
