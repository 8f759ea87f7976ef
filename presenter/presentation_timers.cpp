#include "presenter/presentation_timers.h"

#include <ctime>

#include "presenter/core/reading_pace.h"
#include "presenter/core/timer_texts.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation.h"

namespace {

// Counting the words of every laid-out line again on each request would grow with the script;
// the count is kept until the layout has doubled.
std::optional<double> WordsPerLine(Presentation& presentation) {
    PresentationTimers& timers = presentation.timers;
    const std::size_t lines = presentation.lineWork.layout->screenLines.size();
    if (lines == 0) return std::nullopt;
    if (!timers.wordsPerLine || lines >= 2 * timers.wordsCountedLines) {
        timers.wordsPerLine = WordsPerScreenLine(*presentation.lineWork.layout);
        timers.wordsCountedLines = lines;
    }
    if (!timers.wordsPerLine || *timers.wordsPerLine <= 0) return std::nullopt;
    return timers.wordsPerLine;
}

int64_t LaidOutBytes(const ScriptLayout& layout) {
    return layout.progress.lineCharIndex - 1 + int64_t(layout.progress.offset);
}

}  // namespace

bool TickTimers(Presentation& presentation, uint64_t now) {
    PresentationTimers& timers = presentation.timers;
    ScrollState& scroll = presentation.Scroll;
    presentation.markerNavigation.entry.CancelIfIdle(now);
    if (timers.countdown.Running()) {
        const uint64_t last = scroll.LastTick.value_or(now);
        timers.countdown.Advance(now > last ? double(now - last) : 0.0);
        scroll.LastTick = now;
        timers.elapsed.Tick(now, false);
        return true;
    }
    timers.elapsed.Tick(now, !scroll.Paused && !scroll.Blank);
    return false;
}

bool SkipCountdown(Presentation& presentation) {
    if (!presentation.timers.countdown.Running()) return false;
    presentation.timers.countdown.Skip();
    return true;
}

std::optional<double> PresentationRemainingSeconds(const Presentation& presentation) {
    const ScrollState& scroll = presentation.Scroll;
    if (scroll.Paused) return std::nullopt;
    const ScriptLayout& layout = *presentation.lineWork.layout;
    const int64_t lines = EstimatedLineCount(int64_t(layout.screenLines.size()),
                                             LaidOutBytes(layout), presentation.timers.shownBytes);
    const double end = EndPosition(lines, presentation.LineHeight, presentation.ScreenHeight,
                                   PresentationReadingLine(presentation));
    return RemainingSeconds(scroll.ScrollPosition, end, scroll.Speed);
}

std::optional<double> PresentationWordsPerMinute(Presentation& presentation) {
    const std::optional<double> words = WordsPerLine(presentation);
    if (!words) return std::nullopt;
    return WordsPerMinute(presentation.Scroll.Speed, presentation.LineHeight, *words);
}

double PresentationSpeedForWordsPerMinute(Presentation& presentation, double wordsPerMinute) {
    return SpeedForWordsPerMinute(wordsPerMinute, presentation.LineHeight,
                                  WordsPerLine(presentation).value_or(0));
}

std::string ClockOverlayText(const Presentation& presentation) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ClockText(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec,
                     PresentationRemainingSeconds(presentation));
}
