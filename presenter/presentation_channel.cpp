/*
 * Connects a running presentation to its control channel. Commands queued on the hub are taken
 * once a frame and run through ApplyPresentationAction, which feeds the scroll core and, for
 * actions needing the layout, the marker, pace and voice code. A script sent for loading is laid
 * out by ScriptReloader off the frame loop; its lines are then uploaded a few per frame and it is
 * swapped in where the reader was. After each frame the state is gathered from scroll, layout,
 * pace, markers, timers and voice and published with the frame's command outcomes. ChannelLink
 * holds what these share: word counts, the cached UTF-16 offset and the revisions.
 */
#include "presenter/presentation_channel.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>
#include <variant>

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

// Lines of a reloaded script uploaded per frame before it is swapped in: each frame's share
// stays small, and the frame that swaps has (almost) none left.
constexpr std::size_t kLinesUploadedBeforeSwap = 3;

// A ready script that a newer one replaced: its textures go here, the rest on the reloader.
void DropReadyScript(ChannelLink& link) {
    if (!link.readyScript) return;
    PreparedLayout& prepared = link.readyScript->prepared;
    // The textures are freed here on the frame loop, because they need the presentation's GL
    // context; the layout, painter and tiles go to the reloader to be disposed of.
    FreePreparedTextures(prepared);
    link.reloader->Dispose(
        {std::move(prepared.layout), std::move(prepared.painter), std::move(prepared.tiles)});
    link.readyScript.reset();
}

// Only a jump to the end, or a go-to beyond the content laid out so far, needs layout first: with
// ContentHeight 5000 a go-to 6000 lays out ahead and a go-to 4000 does not.
bool NeedsLayoutAhead(const Presentation& presentation, const Action& action) {
    return action.kind == ActionKind::kToEnd ||
           (action.kind == ActionKind::kGoTo && action.number > presentation.ContentHeight);
}

int32_t ReadingLine(const Presentation& presentation) {
    return ReadingLineOf(presentation.ScreenHeight, presentation.overlays.cue.shown,
                         presentation.overlays.cue.heightPercent);
}

void CountWords(ChannelLink& link, const ScriptLayout& layout) {
    // Counting resumes at linesCounted, so each screen line's words are added once; a layout that
    // grew by three lines since the last call costs three ScreenLineWords calls.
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
    // With no screen line at the reading line the paragraph and offset stay as the fresh state has
    // them.
    if (state.line < 0) return;
    const ScreenLine& line = layout.screenLines[std::size_t(state.line)];
    // The line's start is counted in UTF-16 units only when the reported line changes; setting
    // offsetLine to -1 on a swap makes the new layout recount.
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
    // Only kGoToMarker reports a failure; a marker step at either end returns nothing to the
    // caller, and kinds not listed here do nothing.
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
    // The hub is made and given a first state whether or not the channel starts, so taking
    // commands and publishing work against it either way.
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
                                                   ScriptToLoad script) {
    // Triggers are noted before ApplyAction, so any speed-setting action has already turned target
    // fitting off when it changes the speed.
    NoteScrollTrigger(presentation, action);
    NoteSpeedTrigger(presentation, action);
    // Laying out ahead first gives ApplyAction a ContentHeight that reaches the target, bounded by
    // the 250 ms budget.
    if (NeedsLayoutAhead(presentation, action)) LayOutAheadFor(presentation, kLayoutBudget);
    const ActionOutcome outcome = ApplyAction(
        presentation.Scroll, action, presentation.ContentHeight, presentation.ScreenHeight);
    if (outcome == ActionOutcome::kEnd) EndPresentation(presentation);
    // A kLoadScript without a script changes nothing here.
    if (outcome == ActionOutcome::kLoadScript && script.script != nullptr) {
        ReloadScript(presentation, std::move(script), action.anchor);
    }
    // Actions on the layout run after the scroll core asks for them; their error text is the only
    // one this returns.
    if (outcome == ActionOutcome::kNeedsLayout) return ApplyLayoutAction(presentation, action);
    return std::nullopt;
}

void ReloadScript(Presentation& presentation, ScriptToLoad script,
                  const std::optional<ScriptAnchor>& anchor) {
    ChannelLink& link = presentation.channel;
    const double now = presentation.Scroll.ScrollPosition;
    // The place the anchor names, where the way the scroll goes from there is counted from.
    const double sent = std::clamp(script.positionWhenSent.value_or(now), 0.0,
                                   double(std::max<int64_t>(presentation.ContentHeight, 0)));
    ReloadRequest request;
    // Revisions only grow: with revisionsTaken 4, a script sent with revision 0 or 2 gets 5, while
    // revision 9 is kept as 9.
    request.revision = std::max(script.revision, link.revisionsTaken + 1);
    link.revisionsTaken = request.revision;
    request.script = std::move(script.script);
    request.frame = LayoutFrameOf(presentation);
    request.position = sent;
    request.direction = presentation.Scroll.Direction;
    const int64_t readLine =
        ScreenLineAt(sent, int64_t(presentation.LineTiles.size()), presentation.LineHeight,
                     presentation.ScreenHeight, ReadingLine(presentation));
    // The anchor is used only when a screen line sits at the reading line and the anchor names a
    // paragraph. The place holds that line's top at the sent position and the fraction left by
    // rounding: sent 1203.4 gives 0.4, sent 1203.6 gives -0.4.
    if (anchor && readLine >= 0 && anchor->paragraph >= 0) {
        request.place = {
            anchor, LineTop(readLine, presentation.LineHeight, presentation.ScreenHeight, sent),
            sent - std::nearbyint(sent)};
    }
    if (!link.reloader) link.reloader = std::make_unique<ScriptReloader>();
    // A prepared script not yet swapped in is dropped, so the newer request replaces it.
    DropReadyScript(link);
    link.reloader->FollowScroll(now);
    link.reloader->Request(std::move(request));
}

void SwapInReloadedScript(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    if (!link.reloader) return;
    // The reloader is told where the scroll is on each call, also while nothing is ready.
    link.reloader->FollowScroll(presentation.Scroll.ScrollPosition);
    // A new result is taken only when no ready script is mid-upload; a failure is printed and the
    // old script stays.
    if (!link.readyScript) {
        std::optional<ReloadResult> result = link.reloader->TakeResult();
        if (!result) return;
        if (const auto* failure = std::get_if<ReloadFailure>(&*result)) {
            std::fprintf(
                stderr, "%s\n",
                qPrintable(QCoreApplication::translate(
                               "Presenter",
                               "Lumacue Pro: the script cannot be presented, the presentation "
                               "goes on with the one it had: %1")
                               .arg(QString::fromStdString(TerminalSafe(failure->error)))));
            return;
        }
        link.readyScript = std::move(std::get<ReadyScript>(*result));
    }
    // Until the upload reports done, the ready script is kept and the next frame uploads more.
    if (!UploadPreparedLines(link.readyScript->prepared, kLinesUploadedBeforeSwap)) return;
    ReadyScript ready = std::move(*link.readyScript);
    link.readyScript.reset();
    // The new position carries on the motion made since the reloader last followed the scroll:
    // ready.position 2000, followedTo 2100 and scroll now 2150 give scrolled 50 and position 2050.
    const double scrolled = presentation.Scroll.ScrollPosition - ready.followedTo;
    link.reloader->Dispose(InstallLayout(presentation, std::move(ready.prepared)));
    // A glide in progress is dropped along with the old layout.
    presentation.Scroll.Move.reset();
    link.linesCounted = ready.linesCounted;
    link.wordsCounted = ready.wordsCounted;
    // Forces FillReadingPlace to recount the UTF-16 offset against the new layout.
    link.offsetLine = -1;
    link.scriptRevision = ready.revision;

    const double position = ready.position + scrolled;
    // The layout is extended to the new position before clamping, so ContentHeight already covers
    // it.
    LayOutForPosition(presentation, position);
    presentation.Scroll.ScrollPosition =
        std::clamp(position, 0.0, double(std::max<int64_t>(presentation.ContentHeight, 0)));
    VoiceScriptChanged(presentation);
}

void TakeChannelCommands(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    if (!link.hub) return;
    // Each command's outcome, with its error if any, waits in link.outcomes for the next publish.
    for (QueuedCommand& command : link.hub->TakeCommands()) {
        CommandOutcome outcome{command.id, std::nullopt};
        outcome.error = ApplyPresentationAction(
            presentation, command.action,
            {std::move(command.script), command.scriptRevision, command.positionWhenSent});
        link.outcomes.push_back(std::move(outcome));
    }
    // The swap check runs on every call, also when no command came.
    SwapInReloadedScript(presentation);
}

std::optional<double> LaidOutWordsPerLine(Presentation& presentation) {
    ChannelLink& link = presentation.channel;
    CountWords(link, *presentation.lineWork.layout);
    // A positive word count implies at least one counted line, so the division is defined: 1200
    // words over 150 lines gives 8.0.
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
        // The min keeps a clock reading before the first frame's tick at 0 seconds instead of
        // wrapping: first tick 10000 and now 12500 give 2.5.
        state.elapsedSeconds = double(now - std::min(now, *link.firstFrameTick)) / 1000.0;
    }
    state.script = link.scriptPath;
    state.readingLine = ReadingLine(presentation);
    state.screenHeight = presentation.ScreenHeight;
    state.lineHeight = presentation.LineHeight;
    state.remainingSeconds = PresentationRemainingSeconds(presentation);
    // Needs state.readingLine, set above, so this call must follow it.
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
    // frames counts the frames published on this hub.
    ++link.frames;
    // The tick the first frame's scroll started from, not the end of its drawing (which may take
    // long): the elapsed time and the scroll count from one moment.
    if (!link.firstFrameTick) {
        // Taken once, on the first publish, and never changed after.
        link.firstFrameTick = presentation.Scroll.LastTick.value_or(presentation.clock());
    }
    // The outcomes are moved into the publish and the list cleared, so each is sent once.
    link.hub->Publish(PresentationStateOf(presentation), std::move(link.outcomes));
    link.outcomes.clear();
}
