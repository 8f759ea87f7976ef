/*
 * Ties reading pace and fitting to a target time to the scroll. SetUpPace resets PaceLink from the
 * options, StartPace places the first line and sets the starting speed, and KeepPace runs each
 * frame to turn a held pace into speed and, with a target, ease the speed toward one that ends on
 * time. StepPace and HoldPace change the pace on keys or commands, and NoteSpeedTrigger turns
 * fitting off once any speed action arrives.
 */
#include "presenter/presentation_pace.h"

#include <algorithm>
#include <cmath>

#include "control/presentation_state.h"
#include "presenter/core/marker_jumps.h"
#include "presenter/core/reading_pace.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/time_fit.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation.h"
#include "presenter/presentation_channel.h"
#include "presenter/presentation_timers.h"

namespace {

// The action kinds that set the speed themselves; any of them stops fitting to the target.
bool SetsSpeed(ActionKind kind) {
    return kind == ActionKind::kSpeed || kind == ActionKind::kFaster ||
           kind == ActionKind::kSlower || kind == ActionKind::kWordsPerMinute;
}

double DistanceLeft(const Presentation& presentation) {
    return DistanceToEnd(presentation.Scroll.ScrollPosition, PresentationLineCount(presentation),
                         presentation.LineHeight, presentation.ScreenHeight,
                         PresentationReadingLine(presentation));
}

double SecondsLeft(const Presentation& presentation, uint64_t now) {
    const PaceLink& pace = presentation.pace;
    const uint64_t start = pace.fitStart.value_or(now);
    // Needs targetSeconds set. Before the first fit the start is now, so nothing has elapsed; the
    // min keeps a clock behind the start from wrapping. Target 600 with fitStart 90000 and now
    // 150000 gives 540.
    return double(*pace.targetSeconds) - double(now - std::min(now, start)) / 1000;
}

double SpeedOnTime(Presentation& presentation, uint64_t now) {
    return FittedSpeed(DistanceLeft(presentation), SecondsLeft(presentation, now),
                       presentation.LineHeight, LaidOutWordsPerLine(presentation).value_or(0));
}

void Fit(Presentation& presentation, uint64_t now, double elapsed) {
    PaceLink& pace = presentation.pace;
    ScrollState& scroll = presentation.Scroll;
    // The first fit fixes the moment the target time counts from.
    if (!pace.fitStart) pace.fitStart = now;
    const double distance = DistanceLeft(presentation);
    // secondsBehind is refreshed every frame, also while the speed is not eased.
    pace.secondsBehind = SecondsBehind(distance, scroll.Speed, SecondsLeft(presentation, now));
    const bool holding = scroll.Paused || scroll.Blank || scroll.Held || scroll.Move.has_value() ||
                         scroll.Direction < 0;
    // No easing after fitting was turned off, while paused, blank, held, gliding or scrolling
    // backwards, or at or past the end.
    if (!pace.fitting || holding || distance <= 0) return;
    scroll.Speed = EasedSpeed(scroll.Speed, SpeedOnTime(presentation, now), elapsed);
}

}  // namespace

void SetUpPace(Presentation& presentation, const PresentationOptions& options) {
    PaceLink& pace = presentation.pace;
    pace = PaceLink{};
    if (options.readingPace) pace.startPace = double(options.readingPaceWordsPerMinute);
    presentation.Scroll.PaceSteps = options.readingPace;
    pace.firstLineAtReadingLine = options.firstLineAtReadingLine;
    // Fitting starts only with a target of more than zero seconds.
    if (options.fitToTarget && options.targetSeconds && *options.targetSeconds > 0) {
        pace.targetSeconds = options.targetSeconds;
        pace.fitting = true;
    }
}

void StartPace(Presentation& presentation) {
    PaceLink& pace = presentation.pace;
    ScrollState& scroll = presentation.Scroll;
    if (pace.firstLineAtReadingLine) {
        // As a jump to a marker places its line: its middle on the reading line.
        const double first =
            PositionForScreenLine(0, presentation.LineHeight, presentation.ScreenHeight,
                                  PresentationReadingLine(presentation));
        scroll.ScrollPosition =
            std::clamp(first, 0.0, double(std::max<int64_t>(presentation.ContentHeight, 0)));
    }
    // A starting pace is held first; fitting then clears it and sets the speed that ends on time,
    // so KeepPace will not bring the held pace back.
    if (pace.startPace) HoldPace(presentation, *pace.startPace);
    if (pace.fitting) {
        scroll.Pace.reset();
        scroll.Speed = SpeedOnTime(presentation, presentation.clock());
    }
}

void KeepPace(Presentation& presentation, uint64_t now) {
    PaceLink& pace = presentation.pace;
    // The first call, or a clock that has not moved on, gives an elapsed time of 0.
    const double elapsed = pace.lastTick && now > *pace.lastTick ? double(now - *pace.lastTick) : 0;
    pace.lastTick = now;
    ScrollState& scroll = presentation.Scroll;
    // A held pace is turned into speed again each frame.
    if (scroll.Pace) {
        scroll.Speed = PresentationSpeedForWordsPerMinute(presentation, *scroll.Pace);
    }
    if (pace.targetSeconds) Fit(presentation, now, elapsed);
}

void StepPace(Presentation& presentation, int32_t steps) {
    ScrollState& scroll = presentation.Scroll;
    scroll.SpeedNoticeLeft = kSpeedNoticeMilliseconds;
    const std::optional<double> words = LaidOutWordsPerLine(presentation);
    // Without laid-out words only the pixel speed can be stepped; otherwise the step starts from
    // the held pace or from the current speed rounded to words per minute, and the result is held.
    if (!words) {
        scroll.Speed = steps > 0 ? FasterSpeed(scroll.Speed) : SlowerSpeed(scroll.Speed);
        return;
    }
    const double from = scroll.Pace.value_or(
        std::round(WordsPerMinute(scroll.Speed, presentation.LineHeight, *words)));
    HoldPace(presentation, steps > 0 ? FasterPace(from) : SlowerPace(from));
}

void HoldPace(Presentation& presentation, double wordsPerMinute) {
    presentation.Scroll.Pace = wordsPerMinute;
    presentation.Scroll.Speed = PresentationSpeedForWordsPerMinute(presentation, wordsPerMinute);
}

void NoteSpeedTrigger(Presentation& presentation, const Action& action) {
    // Once off, fitting stays off.
    if (SetsSpeed(action.kind)) presentation.pace.fitting = false;
}

void FillPaceState(const Presentation& presentation, PresentationState& state) {
    state.pace = presentation.Scroll.Pace;
    state.secondsBehind = presentation.pace.secondsBehind;
}
