#pragma once

#include <cstdint>
#include <optional>

#include "control/action.h"
#include "script/presentation_options.h"

struct Presentation;
struct PresentationState;

// The reading pace of a running presentation: a speed kept to a number of words per minute for
// the script's layout on its screen, fine steps of 5% of it, the fit to the script's target
// time, and the first line waiting at the reading line instead of below the screen.

// PaceLink
// What the presentation keeps for its pace beyond the scroll state (whose Pace and PaceSteps
// say which pace the speed keeps to, and how the fine steps count).
struct PaceLink {
    std::optional<double> startPace;  // words per minute the text starts at
    bool firstLineAtReadingLine = false;
    std::optional<int32_t> targetSeconds;  // the script's target duration, when fitted to it
    bool fitting = false;              // the fit steers the speed; a speed set by hand takes over
    std::optional<uint64_t> fitStart;  // when the text first could move: the time starts
    std::optional<uint64_t> lastTick;  // of the last frame that kept the pace
    std::optional<double> secondsBehind;  // how late the end comes at the current speed
};

// SetUpPace()
// Takes the pace, the fit and the first line's place from the user's options.
void SetUpPace(Presentation& presentation, const PresentationOptions& options);

// StartPace()
// Once the script is laid out, before the first frame: puts the first line at the reading line
// when asked, and sets the speed that reads the start pace or that ends on the target time.
void StartPace(Presentation& presentation);

// KeepPace()
// Once a frame in which the text may move, before it moves: a held pace follows the words per
// line as more of the script is laid out, and the fit aims again at the end on time (the words
// left over the time left, within kSlowestFittedPace..kFastestFittedPace, eased in). The fit
// holds while the text holds (paused, blank, voice follow, a glide) or moves back.
void KeepPace(Presentation& presentation, uint64_t now);

// StepPace()
// One fine step of the pace, faster for `steps` > 0, from the held pace or the current speed's
// words per minute, shown in the speed notice. A script without words steps the speed instead.
void StepPace(Presentation& presentation, int32_t steps);

// HoldPace()
// The speed keeps to `wordsPerMinute` from now on.
void HoldPace(Presentation& presentation, double wordsPerMinute);

// NoteSpeedTrigger()
// A speed set by hand (a digit, a fine step, a speed or pace from the channel) ends the fit: the
// one who set it means it.
void NoteSpeedTrigger(Presentation& presentation, const Action& action);

// FillPaceState()
// The held pace and how late the end comes, for the channel.
void FillPaceState(const Presentation& presentation, PresentationState& state);
