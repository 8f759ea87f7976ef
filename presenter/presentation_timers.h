#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "presenter/core/countdown.h"
#include "presenter/core/elapsed_time.h"
#include "script/presentation_options.h"

struct Presentation;
struct PresentationState;

// The clocks of a running presentation: the countdown before the text moves, the time it has
// run, the time left at the current speed and the pace in words per minute.

struct PresentationTimers {
    Countdown countdown;
    ElapsedTime elapsed;
    ClockCorner clock = ClockCorner::kOff;  // where the clock overlay shows, if at all
    int64_t shownBytes = 0;                 // of the whole shown text, line breaks counted
};

// TickTimers()
// One frame at `now`: counts the elapsed time, runs the countdown and cancels a slug entry left
// idle. True while the countdown holds the text still; the scroll then takes the tick without
// moving, so the text starts from where it stood when the count ends.
bool TickTimers(Presentation& presentation, uint64_t now);

// SkipCountdown()
// Ends a running countdown; true when there was one, and the key that asked is used up.
bool SkipCountdown(Presentation& presentation);

// PresentationRemainingSeconds()
// RemainingSeconds for the presentation: seconds at the current speed until the end of the text
// reaches the reading line. For a script laid out only in part, the lines still to come are
// estimated from the bytes laid out so far.
std::optional<double> PresentationRemainingSeconds(const Presentation& presentation);

// PresentationLineCount()
// The screen lines of the whole script: exact once it is laid out, else estimated from the bytes
// laid out so far.
int64_t PresentationLineCount(const Presentation& presentation);

// PresentationWordsPerMinute(), PresentationSpeedForWordsPerMinute()
// The current speed in words per minute, nullopt for a script without words; and the speed in
// pixels per second for a words-per-minute target (the slowest speed without words).
std::optional<double> PresentationWordsPerMinute(Presentation& presentation);
double PresentationSpeedForWordsPerMinute(Presentation& presentation, double wordsPerMinute);

// FillTimerState()
// The timers' part of the presentation's state: the running time, the countdown and the time
// of day.
void FillTimerState(const Presentation& presentation, PresentationState& state);

// ClockOverlayText()
// The clock overlay's text: the local time of day and the time left, in the session's language.
std::string ClockOverlayText(const Presentation& presentation);
