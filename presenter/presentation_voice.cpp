/*
 * Connects the presentation to a speech thread that follows the reader's voice. StartSpeech builds
 * a fresh hub and worker for the text joined from the layout's lines, and RetireSpeech releases
 * them. Once a frame, SteerByVoice takes the hub's news, restarts recognition from the reading
 * line when the follower asks, and glides the scroll toward the tracked word through GoTo actions.
 * Lost input pauses the text and marks that voice made the pause, so only that pause ends when
 * input returns. Operator moves listed in TakesOver hand control back to the operator through the
 * follower.
 */
#include "presenter/presentation_voice.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/terminal_text.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/voice_place.h"
#include "presenter/line_tiles.h"
#include "presenter/presentation.h"
#include "speech/microphone_source.h"
#include "speech/speech_engine_factory.h"
#include "speech/wav_file_source.h"

namespace {

// The environment variable that names a WAV file to follow instead of the microphone.
constexpr char kAudioFileVariable[] = "LUMACUE_AUDIO_FILE";

// A microphone that goes (unplugged, the sound server ended) is tried again this often; a sound
// file is not.
constexpr std::chrono::milliseconds kReopenMicrophoneEvery(2000);

constexpr char kTryingAgain[] =
    "The text is paused; voice follow tries the microphone again every 2 seconds.";

// A non-empty LUMACUE_AUDIO_FILE turns reopening off (nullopt); otherwise the worker reopens a
// lost microphone every 2000 ms.
std::optional<std::chrono::milliseconds> ReopenInterval() {
    const char* file = std::getenv(kAudioFileVariable);
    if (file != nullptr && *file != '\0') return std::nullopt;
    return kReopenMicrophoneEvery;
}

// Returns the callable the worker uses to open its source: on failure it fills `error` and returns
// nullptr. The file path and the microphone description are captured when the opener is made.
SpeechWorker::SourceOpener SourceOpener(const std::string& microphone) {
    const char* file = std::getenv(kAudioFileVariable);
    if (file != nullptr && *file != '\0') {
        return [path = std::string(file)](std::string& error) -> std::unique_ptr<AudioSource> {
            try {
                // Reading or parsing failures surface as exceptions. They are turned into error
                // text here, so no exception leaves the opener.
                return std::make_unique<WavFileSource>(ReadWavSamples(path), true);
            } catch (const std::exception& failure) {
                error = failure.what();
                return nullptr;
            }
        };
    }
    return [microphone](std::string& error) { return OpenMicrophone(microphone, error); };
}

// Every line, the last one too, is followed by '\n'; an empty layout gives an empty string. The
// same text goes to ScriptWordsOf and to the hub, so word indices agree on both sides.
std::string ShownText(const Presentation& presentation) {
    std::string text;
    for (const std::string& line : presentation.lineWork.layout->lines) {
        text += line;
        text += '\n';
    }
    return text;
}

int32_t ReadingLine(const Presentation& presentation) {
    return ReadingLineOf(presentation.ScreenHeight, presentation.overlays.cue.shown,
                         presentation.overlays.cue.heightPercent);
}

// The first word of the screen line at the reading line (the first word of the script before
// the text has come up to it, the last after it has gone by).
int64_t WordAtReadingLine(const Presentation& presentation) {
    const ScriptLayout& layout = *presentation.lineWork.layout;
    const auto lines = static_cast<int64_t>(layout.screenLines.size());
    const int64_t line =
        ScreenLineAt(presentation.Scroll.ScrollPosition, lines, presentation.LineHeight,
                     presentation.ScreenHeight, ReadingLine(presentation));
    const std::vector<ScriptWordPlace>& places = presentation.voice.places;
    // A negative line means no screen line sits at the reading line. The text is taken as not yet
    // come up when there are no lines, or when the first line's top is still below the reading
    // line.
    if (line < 0) {
        const bool before =
            lines == 0 || LineTop(0, presentation.LineHeight, presentation.ScreenHeight,
                                  presentation.Scroll.ScrollPosition) > ReadingLine(presentation);
        return before || places.empty() ? 0 : static_cast<int64_t>(places.size()) - 1;
    }
    const ScreenLine& screenLine = layout.screenLines[std::size_t(line)];
    const std::string_view text = layout.lines[screenLine.sourceLine];
    // The screen line's start is measured in UTF-16 units within its source line, the unit the
    // word places are compared in. A line with no word from there on gives word 0.
    return FirstWordFrom(places, int64_t(screenLine.sourceLine),
                         Utf16Length(text.substr(0, screenLine.begin)))
        .value_or(0);
}

// The scroll position that reads `word` at the reading line; nothing for a word the layout
// has no line for.
std::optional<double> TargetOf(Presentation& presentation, int64_t word) {
    const std::vector<ScriptWordPlace>& places = presentation.voice.places;
    if (word < 0 || word >= static_cast<int64_t>(places.size())) return std::nullopt;
    const ScriptWordPlace& place = places[std::size_t(word)];
    // Lays out through the word's paragraph first, so a word beyond the layout done so far still
    // gets a screen line.
    LayOutThroughScriptLine(presentation, std::size_t(place.paragraph));
    const ScriptLayout& layout = *presentation.lineWork.layout;
    const std::optional<std::size_t> line =
        ScreenLineOfAnchor(layout, ScriptAnchor{place.paragraph, place.offset});
    if (!line) return std::nullopt;
    const ScreenLine& screenLine = layout.screenLines[*line];
    const std::string_view text = layout.lines[screenLine.sourceLine];
    const int64_t begin = Utf16Length(text.substr(0, screenLine.begin));
    const int64_t end = Utf16Length(text.substr(0, screenLine.end));
    // How far into the line the word starts, counted from 1; for example, begin 10, end 29 and
    // offset 14 give (14-10+1)/(29-10+1) = 5/20 = 0.25.
    const double fraction = double(place.offset - begin + 1) / double(end - begin + 1);
    return PositionReading(int64_t(*line), fraction, presentation.LineHeight,
                           presentation.ScreenHeight, ReadingLine(presentation));
}

// The text holds where it is, paused, so that it never runs on by itself while the reader talks;
// any key or the operator takes it from there.
void InputLost(Presentation& presentation, const std::string& problem) {
    VoiceLink& voice = presentation.voice;
    const std::string told = problem + " " + kTryingAgain;
    // Logs only when the message changes, so a repeated report of the same loss does not flood
    // stderr.
    if (voice.problem != told) {
        std::fprintf(stderr, "Lumacue Pro: voice follow lost its input: %s\n",
                     TerminalSafe(problem).c_str());
    }
    voice.problem = told;
    // Pauses only when the follower agrees and the text is not already paused. This way
    // pausedForInput marks only a pause that voice made itself.
    if (voice.follower.InputLost() && !presentation.Scroll.Paused) {
        ApplyAction(presentation.Scroll, MakeAction(ActionKind::kPause), presentation.ContentHeight,
                    presentation.ScreenHeight);
        voice.pausedForInput = true;
    }
}

// Voice goes on from the reading line; a pause it made itself ends, one the operator made stays.
void InputBack(Presentation& presentation) {
    VoiceLink& voice = presentation.voice;
    voice.problem.reset();
    voice.follower.InputBack();
    if (voice.pausedForInput && presentation.Scroll.Paused) {
        ApplyAction(presentation.Scroll, MakeAction(ActionKind::kResume),
                    presentation.ContentHeight, presentation.ScreenHeight);
    }
    // Cleared in every case, so a later resume of the operator's own is never taken for voice's.
    voice.pausedForInput = false;
}

void TakeNews(Presentation& presentation, double seconds) {
    VoiceLink& voice = presentation.voice;
    // All news gathered since the last frame, handled in one batch. When a batch holds both a loss
    // and a return, the return is handled last and wins.
    VoiceHub::News news = voice.hub->TakeNews();
    for (const VoiceReport& report : news.reports) voice.follower.Heard(report, seconds);
    if (news.unpronounceable) voice.unpronounceable = std::move(*news.unpronounceable);
    if (news.problem) {
        std::fprintf(stderr, "Lumacue Pro: voice follow is unavailable: %s\n",
                     TerminalSafe(*news.problem).c_str());
        voice.problem = std::move(news.problem);
        // A failed engine marks voice unavailable, and SteerByVoice then stops holding the scroll.
        voice.follower.SetAvailable(false);
    }
    if (news.inputLost) InputLost(presentation, *news.inputLost);
    if (news.inputBack) InputBack(presentation);
}

void StartSpeech(Presentation& presentation) {
    VoiceLink& voice = presentation.voice;
    // Each start gets a new hub, so news left from an earlier run cannot reach this one. The
    // per-run state is reset before the worker starts.
    voice.hub = std::make_shared<VoiceHub>();
    voice.problem.reset();
    voice.pausedForInput = false;
    voice.unpronounceable.clear();
    voice.follower.SetAvailable(true);
    const std::string text = ShownText(presentation);
    voice.places = ScriptWordsOf(text).places;
    // A stale cached target would otherwise point into the script of an earlier run.
    voice.targetWord.reset();
    voice.hub->SetScript(text);
    voice.worker = std::make_unique<SpeechWorker>(voice.hub, MakeSpeechEngine,
                                                  SourceOpener(voice.microphone), ReopenInterval());
}

void RetireSpeech(VoiceLink& voice) {
    // The worker goes first, then this side's share of the hub; the next start makes both anew.
    RetireSpeechWorker(std::move(voice.worker));
    voice.hub.reset();
}

// Moves and jumps of the operator's. Pause itself and speed changes are not listed, so they leave
// voice steering.
bool TakesOver(ActionKind kind) {
    switch (kind) {
        case ActionKind::kResume:
        case ActionKind::kTogglePause:
        case ActionKind::kPageOn:
        case ActionKind::kPageBack:
        case ActionKind::kToStart:
        case ActionKind::kToEnd:
        case ActionKind::kGoTo:
        case ActionKind::kLoadScript:
        case ActionKind::kGoToMarker:
        case ActionKind::kNextMarker:
        case ActionKind::kPreviousMarker:
            return true;
        default:
            return false;
    }
}

}  // namespace

void StartVoiceIfWanted(Presentation& presentation) {
    if (presentation.voice.onAtStart) SwitchVoiceFollow(presentation, 1);
}

void SwitchVoiceFollow(Presentation& presentation, double number) {
    VoiceLink& voice = presentation.voice;
    // A negative number toggles the current state; any other nonzero value means on. Asking for
    // the current state returns early, and the worker is not restarted.
    const bool on = number < 0 ? !voice.follower.On() : number != 0;
    if (on == voice.follower.On()) return;
    if (on) {
        StartSpeech(presentation);
    } else {
        RetireSpeech(voice);
        // With voice off, nothing holds the scroll any longer.
        presentation.Scroll.Held = false;
    }
    voice.follower.SetOn(on);
}

void NoteScrollTrigger(Presentation& presentation, const Action& action) {
    // A pause or resume of the operator's own is theirs to end; a move leaves voice's pause.
    const ActionKind kind = action.kind;
    if (kind == ActionKind::kPause || kind == ActionKind::kResume ||
        kind == ActionKind::kTogglePause) {
        presentation.voice.pausedForInput = false;
    }
    if (TakesOver(action.kind)) {
        // The time goes in seconds, the same division SteerByVoice uses for `now`.
        presentation.voice.follower.TakenOver(double(presentation.clock()) / 1000);
    }
}

void SteerByVoice(Presentation& presentation, uint64_t now) {
    VoiceLink& voice = presentation.voice;
    // Seconds since the last frame: 0 on the first frame or when the clock did not move forward.
    const double elapsed =
        voice.lastTick && now > *voice.lastTick ? double(now - *voice.lastTick) / 1000 : 0;
    // Updated even without a hub, so the first frame after voice is switched on does not see a
    // long gap.
    voice.lastTick = now;
    if (!voice.hub) return;
    const double seconds = double(now) / 1000;
    TakeNews(presentation, seconds);
    ScrollState& scroll = presentation.Scroll;
    const bool gliding = scroll.Move.has_value();
    // Recognition restarts from the word now at the reading line, and the follower is told that
    // word.
    if (const std::optional<int64_t> restart = voice.follower.TakeRestart(seconds, gliding)) {
        const int64_t word = WordAtReadingLine(presentation);
        voice.hub->Restart(*restart, word);
        voice.follower.Restarted(word);
    }
    // The scroll stays held while voice follow is on and not unavailable, even in frames where it
    // does not steer.
    scroll.Held = voice.follower.On() && voice.follower.Status() != VoiceStatus::kUnavailable;
    const std::optional<int64_t> word = voice.follower.Word();
    if (!voice.follower.Steering(seconds, gliding) || scroll.Paused || scroll.Blank || !word) {
        return;
    }
    // The target is computed once per word, since TargetOf may lay out more of the script.
    if (voice.targetWord != word) {
        voice.targetWord = word;
        voice.targetPosition = TargetOf(presentation, *word);
    }
    if (!voice.targetPosition) return;
    const double next =
        GlideToward(scroll.ScrollPosition, *voice.targetPosition, elapsed, presentation.LineHeight);
    // GoTo is applied only on an actual change, so a text that has arrived issues no action.
    if (next != scroll.ScrollPosition) {
        ApplyAction(scroll, MakeAction(ActionKind::kGoTo, next), presentation.ContentHeight,
                    presentation.ScreenHeight);
    }
}

void VoiceScriptChanged(Presentation& presentation) {
    VoiceLink& voice = presentation.voice;
    // Reset even without a hub, so a later start never reuses a target from the old script.
    voice.targetWord.reset();
    if (!voice.hub) return;
    const std::string text = ShownText(presentation);
    voice.places = ScriptWordsOf(text).places;
    voice.hub->SetScript(text);
}

void FillVoiceState(const Presentation& presentation, PresentationState& state) {
    const VoiceLink& voice = presentation.voice;
    state.voiceOn = voice.follower.On();
    // A word is reported only while voice follow is on.
    state.voiceWord = voice.follower.On() ? voice.follower.Word() : std::nullopt;
    state.voiceStatus = std::string(VoiceStatusName(voice.follower.Status()));
    state.voiceProblem = voice.problem;
    state.unpronounceable = voice.unpronounceable;
}
