#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "speech/speech_engine.h"

// About 100 ms of speech: what a microphone hands over at a time, and what a recogniser is fed.
inline constexpr std::size_t kSpeechChunkSamples = kSpeechSampleRate / 10;

// AudioSource
// Where the speech thread's sound comes from: a microphone, or a WAV file for rehearsals and
// tests. Read() runs on the speech thread; Stop() may come from any thread.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // The next chunk of 16 kHz mono samples (about kSpeechChunkSamples), waiting for it as a
    // microphone does. False at the end of the input or after Stop(); `error` then says why
    // when the input failed, in a sentence for the user, and stays empty at a plain end.
    virtual bool Read(std::vector<int16_t>& chunk, std::string& error) = 0;
    virtual void Stop() = 0;
};
