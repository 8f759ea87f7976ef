#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Speech made by espeak-ng (American voice, 176 words a minute) for tests that feed a recogniser
// as a microphone would: 16 kHz mono 16-bit samples, and when each word began.
struct SynthesizedSpeech {
    std::vector<int16_t> samples;
    // Seconds from the first sample, one per word of the text (what stands between blanks). A word
    // espeak-ng runs into the next ("that the old") is put between its neighbours.
    std::vector<double> wordStarts;
};

// SynthesizeSpeech()
// The speech of `text`, or nullopt with `error` saying why (espeak-ng's data or sox missing).
std::optional<SynthesizedSpeech> SynthesizeSpeech(const std::string& text, std::string& error);
