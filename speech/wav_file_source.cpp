/*
 * Turns RIFF/WAVE bytes into 16 kHz mono 16-bit samples and hands them out in chunks. DecodeWav
 * walks the chunk list and remembers the latest fmt chunk. At the first data chunk it checks that
 * format, averages each frame's channels through SampleAt, and resamples linearly. ReadWavSamples
 * only loads the file's bytes. WavFileSource gives out kSpeechChunkSamples at a time under a
 * mutex, waiting in paced mode until each chunk's time has come; Stop wakes a waiting Read so it
 * returns false.
 */
#include "speech/wav_file_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Reads `size` bytes at `at` as an unsigned little-endian number, with size 1 to 4: bytes 0x34
// 0x12 give 0x1234.
uint32_t Little(const std::string& bytes, std::size_t at, std::size_t size) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

struct WavFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// One sample of one channel as -1..1.
double SampleAt(const std::string& bytes, std::size_t at, const WavFormat& format) {
    switch (format.bits) {
        case 8:
            // 8-bit WAV is unsigned with 128 as silence, so 0 maps to -1 and 255 to about 0.99.
            return (double(static_cast<unsigned char>(bytes[at])) - 128) / 128;
        case 16:
            return double(int16_t(Little(bytes, at, 2))) / 32768;
        case 24: {
            // Shifting the 24-bit value to the top and back down as signed copies bit 23 into the
            // high byte, so 0xFFFFFF becomes -1.
            int32_t value = int32_t(Little(bytes, at, 3) << 8) >> 8;
            return double(value) / 8388608;
        }
        default: {
            const uint32_t raw = Little(bytes, at, 4);
            if (format.tag == kFormatFloat) {
                float value = 0;
                std::memcpy(&value, &raw, sizeof value);
                // NaN or infinity is read as silence, and anything past full scale is clipped.
                return std::isfinite(value) ? std::clamp(double(value), -1.0, 1.0) : 0.0;
            }
            return double(int32_t(raw)) / 2147483648.0;
        }
    }
}

// The mixed-down sound at the file's rate, -1..1.
std::vector<double> Frames(const std::string& bytes, std::size_t at, std::size_t size,
                           const WavFormat& format) {
    // Bytes per frame: stereo 16-bit gives 4, so a 10-byte data chunk yields 2 frames and the last
    // 2 bytes are dropped.
    const std::size_t frameBytes = std::size_t(format.channels) * (format.bits / 8);
    std::vector<double> frames(size / frameBytes);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        double sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c) {
            sum += SampleAt(bytes, at + i * frameBytes + c * (format.bits / 8), format);
        }
        frames[i] = sum / format.channels;
    }
    return frames;
}

// Linear interpolation to kSpeechSampleRate: enough for speech meant for a recogniser.
std::vector<int16_t> Resampled(const std::vector<double>& frames, uint32_t rate) {
    // Input frames per output sample. At 44100 Hz this is 2.75625, so 10 input frames make 3
    // output samples.
    const double step = double(rate) / kSpeechSampleRate;
    const auto count = static_cast<std::size_t>(double(frames.size()) / step);
    std::vector<int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = double(i) * step;
        const auto left = static_cast<std::size_t>(at);
        // `at` always stays below frames.size(), but at the last frame left + 1 would step past
        // it, so right is held there. This needs at least one frame, which DecodeWav checks.
        const std::size_t right = std::min(left + 1, frames.size() - 1);
        const double value = frames[left] + (frames[right] - frames[left]) * (at - double(left));
        samples[i] =
            static_cast<int16_t>(std::lround(std::clamp(value * 32768, -32768.0, 32767.0)));
    }
    return samples;
}

}  // namespace

std::vector<int16_t> DecodeWav(const std::string& bytes, const std::string& name) {
    const auto fail = [&](const std::string& why) {
        return std::runtime_error("The sound file " + name + " cannot be used: " + why);
    };
    // The header needs only "RIFF" at byte 0 and "WAVE" at byte 8; the RIFF size field is never
    // read.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw fail("it is no WAV file.");
    }
    std::optional<WavFormat> format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = Little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk whose declared size runs past the end is read only as far as the bytes go, so a
        // cut-off data chunk still yields the sound it holds.
        const std::size_t available = std::min(size, bytes.size() - body);
        if (id == "fmt " && available >= 16) {
            format =
                WavFormat{uint16_t(Little(bytes, body, 2)), uint16_t(Little(bytes, body + 2, 2)),
                          Little(bytes, body + 4, 4), uint16_t(Little(bytes, body + 14, 2))};
            // An extensible format stores the real format tag at byte 24 of the fmt body. Copying
            // it over 0xFFFE lets the checks below see PCM or float.
            if (format->tag == kFormatExtensible && available >= 26) {
                format->tag = uint16_t(Little(bytes, body + 24, 2));
            }
        } else if (id == "data") {
            if (!format) throw fail("its sound comes before its format.");
            const bool integer =
                format->tag == kFormatPcm && (format->bits == 8 || format->bits == 16 ||
                                              format->bits == 24 || format->bits == 32);
            const bool floating = format->tag == kFormatFloat && format->bits == 32;
            if (!integer && !floating) {
                throw fail("only uncompressed PCM or 32-bit float sound can be read.");
            }
            if (format->channels == 0 || format->rate < 1000 || format->rate > 384000) {
                throw fail("its format is damaged.");
            }
            const std::vector<double> frames = Frames(bytes, body, available, *format);
            if (frames.empty()) throw fail("it holds no sound.");
            return Resampled(frames, format->rate);
        }
        // Chunks are padded to an even length, so an odd size skips one more byte. `at` moves by
        // the declared size, not by the available part, so a size past the end ends the loop.
        at = body + size + (size & 1);
    }
    throw fail("it holds no sound.");
}

std::vector<int16_t> ReadWavSamples(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("The sound file " + path + " cannot be opened.");
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) throw std::runtime_error("The sound file " + path + " cannot be read.");
    return DecodeWav(bytes.str(), path);
}

WavFileSource::WavFileSource(std::vector<int16_t> samples, bool paced)
    : m_samples(std::move(samples)), m_paced(paced) {}

bool WavFileSource::Read(std::vector<int16_t>& chunk, std::string&) {
    std::unique_lock lock(m_mutex);
    if (m_stopped || m_next >= m_samples.size()) return false;
    if (m_paced) {
        const auto now = std::chrono::steady_clock::now();
        if (!m_start) m_start = now;
        // Chunk n is whole once its last sample has been "recorded".
        const auto due =
            *m_start + std::chrono::microseconds(int64_t(m_next + kSpeechChunkSamples) * 1'000'000 /
                                                 kSpeechSampleRate);
        // The wait releases the mutex, so Stop can take it. A stop during the wait ends the read
        // with false; otherwise the chunk is taken once `due` has passed.
        if (m_wake.wait_until(lock, due, [&] { return m_stopped; })) return false;
    }
    const std::size_t end = std::min(m_next + kSpeechChunkSamples, m_samples.size());
    chunk.assign(m_samples.begin() + std::ptrdiff_t(m_next),
                 m_samples.begin() + std::ptrdiff_t(end));
    m_next = end;
    return true;
}

void WavFileSource::Stop() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock, so a Read cannot miss it between its check and its wait.
        m_stopped = true;
    }
    m_wake.notify_all();
}
