#pragma once

#include <memory>

#include "speech/speech_engine.h"

// MakeSpeechEngine()
// The recogniser this build follows voices with, or nullptr when it has none: voice follow then
// reports itself unavailable and the presentation scrolls by hand.
std::unique_ptr<SpeechEngine> MakeSpeechEngine();
