#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/action.h"
#include "control/presentation_state.h"
#include "speech/script_words.h"
#include "speech/speech_worker.h"
#include "speech/voice_follower.h"
#include "speech/voice_hub.h"

struct Presentation;

// The presentation's side of voice following. The speech thread (SpeechWorker) hears the
// reader; once a frame the frame loop takes what it found from the hub and, while voice
// follow is on, glides the scroll toward the tracked word's line through the scroll core, as
// any other trigger moves it. Keys and commands that move the scroll take over; voice goes on
// from where they leave the text.

// VoiceLink
// What a presentation keeps for voice following.
struct VoiceLink {
    VoiceFollower follower;
    std::shared_ptr<VoiceHub> hub;  // none until voice follow is first switched on
    std::unique_ptr<SpeechWorker> worker;
    std::vector<ScriptWordPlace> places;  // of the presented script's words
    std::optional<std::string> problem;   // why voice follow is unavailable
    bool pausedForInput = false;  // voice paused the text when its input went; nobody took over
    std::vector<std::string> unpronounceable;
    std::optional<uint64_t> lastTick;  // of the last frame, milliseconds
    bool onAtStart = false;            // the presentation option
    std::string microphone;            // the chosen input's description; empty: default
    // The last word's target, found once per word and script.
    std::optional<int64_t> targetWord;
    std::optional<double> targetPosition;
};

// StartVoiceIfWanted()
// Switches voice follow on when the presentation options ask for it; after the layout.
void StartVoiceIfWanted(Presentation& presentation);

// SwitchVoiceFollow()
// The voice follow action: `number` 1 on, 0 off, -1 switched over. Switched on, the speech
// thread starts (the first time, or again after it was off) for the presented script and
// voice goes on from the word at the reading line.
void SwitchVoiceFollow(Presentation& presentation, double number);

// NoteScrollTrigger()
// A key or command is about to carry out `action`: one that moves the scroll takes over.
void NoteScrollTrigger(Presentation& presentation, const Action& action);

// SteerByVoice()
// Once a frame, after the scroll's own update: takes the speech thread's news and glides the
// scroll toward the tracked word, at `now` milliseconds.
void SteerByVoice(Presentation& presentation, uint64_t now);

// VoiceScriptChanged()
// A new script is presented: the speech thread follows it from now on.
void VoiceScriptChanged(Presentation& presentation);

// FillVoiceState()
void FillVoiceState(const Presentation& presentation, PresentationState& state);
