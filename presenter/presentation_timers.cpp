/*
 * Keeps the presentation's clocks in step with its frames and reports them. Each frame TickTimers
 * runs the countdown, which holds the scroll still, and then the elapsed time, which counts only
 * while the text can move. Line counts, time left and words per minute come from the script
 * layout, which may be only partly done, and from the shared scroll state. FillTimerState and
 * ClockOverlayText read the same values for the channel and the overlay.
 */
#include "presenter/presentation_timers.h"

#include <ctime>

#include "control/presentation_state.h"
#include "presenter/core/reading_pace.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/timer_texts.h"
#include "presenter/marker_navigation.h"
#include "presenter/overlay_texts.h"
#include "presenter/presentation.h"
#include "presenter/presentation_channel.h"

namespace {

// The layout's progress as a byte count: lineCharIndex less one plus offset, so lineCharIndex 101
// with offset 20 gives 120.
int64_t LaidOutBytes(const ScriptLayout& layout) {
    return layout.progress.lineCharIndex - 1 + int64_t(layout.progress.offset);
}

}  // namespace

bool TickTimers(Presentation& presentation, uint64_t now) {
    PresentationTimers& timers = presentation.timers;
    ScrollState& scroll = presentation.Scroll;
    // A marker slug entry left idle is cancelled on every frame, whether or not the countdown
    // runs.
    presentation.markerNavigation.entry.CancelIfIdle(now);
    if (timers.countdown.Running()) {
        // The first counted frame has no LastTick, so it uses `now` and advances by 0. A clock
        // that did not move forward also advances by 0, never by a wrapped difference.
        const uint64_t last = scroll.LastTick.value_or(now);
        timers.countdown.Advance(now > last ? double(now - last) : 0.0);
        // The countdown takes the scroll's tick, so the scroll's next update measures from this
        // frame and does not jump by the time the count lasted.
        scroll.LastTick = now;
        timers.elapsed.Tick(now, false);
        return true;
    }
    // Elapsed time counts as moving only when the text is neither paused nor blank.
    timers.elapsed.Tick(now, !scroll.Paused && !scroll.Blank);
    return false;
}

bool SkipCountdown(Presentation& presentation) {
    if (!presentation.timers.countdown.Running()) return false;
    presentation.timers.countdown.Skip();
    return true;
}

int64_t PresentationLineCount(const Presentation& presentation) {
    const ScriptLayout& layout = *presentation.lineWork.layout;
    return EstimatedLineCount(int64_t(layout.screenLines.size()), LaidOutBytes(layout),
                              presentation.timers.shownBytes);
}

std::optional<double> PresentationRemainingSeconds(const Presentation& presentation) {
    const ScrollState& scroll = presentation.Scroll;
    return RemainingSeconds(scroll.ScrollPosition, PresentationLineCount(presentation),
                            presentation.LineHeight, presentation.ScreenHeight,
                            PresentationReadingLine(presentation), scroll.Speed, scroll.Direction,
                            scroll.Paused || scroll.Blank);
}

std::optional<double> PresentationWordsPerMinute(Presentation& presentation) {
    const std::optional<double> words = LaidOutWordsPerLine(presentation);
    if (!words) return std::nullopt;
    return WordsPerMinute(presentation.Scroll.Speed, presentation.LineHeight, *words);
}

double PresentationSpeedForWordsPerMinute(Presentation& presentation, double wordsPerMinute) {
    return SpeedForWordsPerMinute(wordsPerMinute, presentation.LineHeight,
                                  LaidOutWordsPerLine(presentation).value_or(0));
}

namespace {

int32_t SecondsOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds since local midnight; for example, 14:05:09 gives 50400 + 300 + 9 = 50709.
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

void FillTimerState(const Presentation& presentation, PresentationState& state) {
    const PresentationTimers& timers = presentation.timers;
    state.runningSeconds = timers.elapsed.MovingSeconds();
    // Left unset while no countdown runs, so the state carries a countdown only while one is
    // shown.
    if (timers.countdown.Running()) state.countdown = timers.countdown.Number();
    state.timeOfDay = ClockText(SecondsOfDay(), std::nullopt);
}

std::string ClockOverlayText(const Presentation& presentation) {
    return ClockOverlayWords(SecondsOfDay(), PresentationRemainingSeconds(presentation))
        .toStdString();
}
