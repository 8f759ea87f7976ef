#include "presenter/presentation_channel.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/system.h"
#include "platform/terminal_text.h"
#include "presenter/core/reading_position.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation.h"
#include "presenter/presentation_pace.h"
#include "presenter/presentation_timers.h"
#include "presenter/presentation_voice.h"
#include "presenter/presenter.h"

namespace {

// How long a jump may spend laying the script out to find its place: the keys do the same.
constexpr std::chrono::milliseconds kLayoutBudget{250};

bool NeedsLayoutAhead(const Presentation& presentation, const Action& action) {
    return action.kind == ActionKind::kToEnd ||
           (action.kind == ActionKind::kGoTo && action.number > presentation.ContentHeight);
}

int32_t ReadingLine(const Presentation& presentation) {
    return ReadingLineOf(presentation.ScreenHeight, presentation.overlays.cue.shown,
                         presentation.overlays.cue.heightPercent);
}

void CountWords(ChannelLink& link, const ScriptLayout& layout) {
    for (; link.linesCounted < layout.screenLines.size(); ++link.linesCounted) {
        link.wordsCounted += ScreenLineWords(layout, layout.screenLines[link.linesCounted]);
    }
}

void FillReadingPlace(Presentation& presentation, PresentationState& state) {
    ChannelLink& link = presentation.channel;
    const ScriptLayout& layout = *presentation.lineWork.layout;
    state.line =
        ScreenLineAt(presentation.Scroll.ScrollPosition, int64_t(layout.screenLines.size()),
                     presentation.LineHeight, presentation.ScreenHeight, state.readingLine);
    if (state.line < 0) return;
    const ScreenLine& line = layout.screenLines[std::size_t(state.line)];
    if (link.offsetLine != state.line) {
        link.offsetLine = state.line;
        link.offsetUnits =
            Utf16Length(std::string_view(layout.lines[line.sourceLine]).substr(0, line.begin));
    }
    state.paragraph = int64_t(line.sourceLine);
    state.paragraphOffset = link.offsetUnits;
}

// The actions that work on the laid-out script.
std::optional<std::string> ApplyLayoutAction(Presentation& presentation, const Action& action) {
    switch (action.kind) {
        case ActionKind::kGoToMarker:
            if (!GoToMarker(presentation, action.slug)) {
                return "The script has no marker [" + action.slug + "].";
            }
            break;
        case ActionKind::kNextMarker:
            StepToMarker(presentation, MarkerStep::kNext);
            break;
        case ActionKind::kPreviousMarker:
            StepToMarker(presentation, MarkerStep::kPrevious);
            break;
        case ActionKind::kWordsPerMinute:
            HoldPace(presentation, action.number);
            break;
        case ActionKind::kFaster:
            StepPace(presentation, +1);
            break;
        case ActionKind::kSlower:
            StepPace(presentation, -1);
            break;
        case ActionKind::kVoiceFollow:
            SwitchVoiceFollow(presentation, action.number);
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

void StartPresentationChannel(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    link.hub = std::make_shared<ControlHub>();
    ControlChannel::Settings settings;
    settings.scriptPath = link.scriptPath;
    settings.loader = link.loader;
    // A client that asks before the first frame learns the state the first frame starts from.
    link.hub->Publish(PresentationStateOf(presentation), {});
    try {
        link.channel = std::make_unique<ControlChannel>(link.hub, std::move(settings));
        RemoveFileWhenProcessEnds(link.channel->RuntimeFile());
    } catch (const std::exception& error) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate(
                           "Presenter", "Lumacue Pro: the presentation has no control channel: %1")
                           .arg(QString::fromStdString(TerminalSafe(error.what())))));
    }
}

std::optional<std::string> ApplyPresentationAction(Presentation& presentation, const Action& action,
                                                   const LoadedScript* script) {
    NoteScrollTrigger(presentation, action);
    NoteSpeedTrigger(presentation, action);
    if (NeedsLayoutAhead(presentation, action)) LayOutAheadFor(presentation, kLayoutBudget);
    const ActionOutcome outcome = ApplyAction(
        presentation.Scroll, action, presentation.ContentHeight, presentation.ScreenHeight);
    if (outcome == ActionOutcome::kEnd) EndPresentation(presentation);
    if (outcome == ActionOutcome::kLoadScript && script != nullptr) {
        ReloadScript(presentation, *script, action.anchor);
    }
    if (outcome == ActionOutcome::kNeedsLayout) return ApplyLayoutAction(presentation, action);
    return std::nullopt;
}

void ReloadScript(Presentation& presentation, const LoadedScript& script,
                  const std::optional<ScriptAnchor>& anchor) {
    const ScrollState scroll = presentation.Scroll;
    const int32_t readingLine = ReadingLine(presentation);
    const int64_t readLine =
        ScreenLineAt(scroll.ScrollPosition, int64_t(presentation.LineTiles.size()),
                     presentation.LineHeight, presentation.ScreenHeight, readingLine);
    const int64_t readTop = LineTop(std::max<int64_t>(readLine, 0), presentation.LineHeight,
                                    presentation.ScreenHeight, scroll.ScrollPosition);
    const TScriptSettings oldSettings = presentation.ScriptSettings;
    SeparatedScript oldText{presentation.lineWork.layout->lines,
                            presentation.lineWork.layout->changes};
    try {
        presentation.ScriptSettings = script.settings;
        BuildLineTiles(presentation, script.settings, script.text);
    } catch (...) {
        presentation.ScriptSettings = oldSettings;
        BuildLineTiles(presentation, oldSettings, std::move(oldText));
        presentation.Scroll = scroll;
        LayOutForPosition(presentation, scroll.ScrollPosition);
        throw;
    }
    presentation.Scroll = scroll;
    presentation.Scroll.Move.reset();
    ChannelLink& link = presentation.channel;
    link.linesCounted = 0;
    link.wordsCounted = 0;
    link.offsetLine = -1;
    ++link.scriptRevision;

    std::optional<double> position;
    if (anchor && readLine >= 0 && anchor->paragraph >= 0) {
        LayOutThroughScriptLine(presentation, std::size_t(anchor->paragraph));
        position = AnchoredPosition(*presentation.lineWork.layout, *anchor, presentation.LineHeight,
                                    presentation.ScreenHeight, readTop,
                                    scroll.ScrollPosition - std::nearbyint(scroll.ScrollPosition),
                                    presentation.ContentHeight);
    }
    LayOutForPosition(presentation, position.value_or(scroll.ScrollPosition));
    presentation.Scroll.ScrollPosition =
        std::clamp(position.value_or(scroll.ScrollPosition), 0.0,
                   double(std::max<int64_t>(presentation.ContentHeight, 0)));
    // Other lines under the same position: nothing of the last picture may be moved on.
    RequestFullRedraw(presentation);
    VoiceScriptChanged(presentation);
}

void TakeChannelCommands(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    if (!link.hub) return;
    for (QueuedCommand& command : link.hub->TakeCommands()) {
        CommandOutcome outcome{command.id, std::nullopt};
        try {
            outcome.error =
                ApplyPresentationAction(presentation, command.action, command.script.get());
        } catch (const std::exception& error) {
            outcome.error = std::string("The script cannot be presented: ") + error.what();
        }
        link.outcomes.push_back(std::move(outcome));
    }
}

std::optional<double> LaidOutWordsPerLine(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    CountWords(link, *presentation.lineWork.layout);
    if (link.wordsCounted <= 0) return std::nullopt;
    return double(link.wordsCounted) / double(link.linesCounted);
}

PresentationState PresentationStateOf(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    const ScrollState& scroll = presentation.Scroll;
    PresentationState state;
    state.position = scroll.ScrollPosition;
    state.contentHeight = presentation.ContentHeight;
    state.speed = scroll.Speed;
    state.direction = scroll.Direction;
    state.paused = scroll.Paused;
    state.blank = scroll.Blank;
    if (link.firstFrameTick) {
        const uint64_t now = presentation.clock();
        state.elapsedSeconds = double(now - std::min(now, *link.firstFrameTick)) / 1000.0;
    }
    state.script = link.scriptPath;
    state.readingLine = ReadingLine(presentation);
    state.screenHeight = presentation.ScreenHeight;
    state.lineHeight = presentation.LineHeight;
    state.remainingSeconds = PresentationRemainingSeconds(presentation);
    FillReadingPlace(presentation, state);
    state.wordsPerMinute = PresentationWordsPerMinute(presentation);
    FillPaceState(presentation, state);
    FillMarkerState(presentation, state);
    FillTimerState(presentation, state);
    FillVoiceState(presentation, state);
    state.scriptRevision = link.scriptRevision;
    state.frames = link.frames;
    return state;
}

void PublishChannelState(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    if (!link.hub) return;
    ++link.frames;
    // The tick the first frame's scroll started from, not the end of its drawing (which may take
    // long): the elapsed time and the scroll count from one moment.
    if (!link.firstFrameTick) {
        link.firstFrameTick = presentation.Scroll.LastTick.value_or(presentation.clock());
    }
    link.hub->Publish(PresentationStateOf(presentation), std::move(link.outcomes));
    link.outcomes.clear();
}
