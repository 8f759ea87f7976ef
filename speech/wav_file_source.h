#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "speech/audio_source.h"

// ReadWavSamples()
// The sound of a WAV file as 16 kHz mono: 8-, 16-, 24- or 32-bit integer PCM (or 32-bit float)
// at any rate and with any number of channels, mixed down and resampled. Throws
// std::runtime_error naming the file and what is wrong with it: missing, unreadable, no WAV,
// a kind of sound it cannot read, or no sound in it.
std::vector<int16_t> ReadWavSamples(const std::string& path);

// DecodeWav()
// The same for the bytes of a WAV file; the error names `name`.
std::vector<int16_t> DecodeWav(const std::string& bytes, const std::string& name);

// WavFileSource
// Sound from memory, chunk by chunk. Paced, it hands each chunk over when a microphone would
// have, once the chunk's time has passed since the first Read(), so a rehearsal or a test runs
// as the reading did; unpaced, as fast as it is read.
class WavFileSource : public AudioSource {
public:
    WavFileSource(std::vector<int16_t> samples, bool paced);

    bool Read(std::vector<int16_t>& chunk, std::string& error) override;
    void Stop() override;

private:
    std::vector<int16_t> m_samples;
    std::size_t m_next = 0;
    bool m_paced;
    std::optional<std::chrono::steady_clock::time_point> m_start;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
};
