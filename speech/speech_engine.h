#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Speech reaches a recogniser as 16 kHz mono signed 16-bit samples, in chunks the size a
// microphone delivers (about 100 ms each).
inline constexpr int kSpeechSampleRate = 16000;

// HeardWords
// What a recogniser believes was said in the current utterance so far, oldest word first, lower
// case, as the words were given to Prepare(). `final` marks the last hypothesis of an utterance
// (a pause ended it); the next hypothesis starts a new utterance. `endSeconds` is the audio time
// (seconds since the first sample fed) the hypothesis reaches.
//   {"and", "then", "we"}, final false, 12.4  ->  later  {"and", "then", "we", "went"}, final true
struct HeardWords {
    std::vector<std::string> words;
    bool final = false;
    double endSeconds = 0;
};

// SpeechEngine
// A recogniser behind one interface, so that the aligner and the follower above it know nothing
// of the engine and are tested without audio. Prepare() gets the words of the script as a reader
// says them (numbers already spelled out, cues not to be read left out, lower case) and builds
// what the engine needs to expect them; Feed() takes one chunk and returns the hypotheses that
// changed since the last call (often none). Both run on the speech thread, never in the frame
// loop. Prepare() may be called again when the script changes.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // False, with `error` saying why in a sentence for the user, when the engine cannot follow
    // this script (no model installed, no words).
    virtual bool Prepare(const std::vector<std::string>& spokenWords, std::string& error) = 0;
    // Words of the last prepared script for which no pronunciation was found or could be made.
    virtual std::vector<std::string> UnpronounceableWords() const = 0;
    virtual std::vector<HeardWords> Feed(std::span<const int16_t> samples) = 0;
};
