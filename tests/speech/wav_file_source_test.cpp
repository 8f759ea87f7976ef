/*
 * Tests DecodeWav, ReadWavSamples and WavFileSource against WAV files built in memory. Wav
 * assembles a RIFF file byte by byte with PutLittle and puts an odd-sized LIST chunk with its pad
 * byte before the data chunk, so the decoder has to step over chunks. Samples16 packs samples as
 * little-endian pairs. The decoding tests check conversion to 16 kHz mono and the wording of each
 * error. The source tests check chunk sizes and that Stop frees a paced Read from another thread.
 */
#include "speech/wav_file_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Appends the lowest `size` bytes of `value`, least significant first; 16 with size 4 gives 10 00
// 00 00.
void PutLittle(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A WAV file of `data` with the given format, and an extra chunk before the sound as many
// recorders write.
std::string Wav(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                const std::string& data) {
    std::string body = "WAVE";
    body += "fmt ";
    PutLittle(body, 16, 4);
    PutLittle(body, tag, 2);
    PutLittle(body, channels, 2);
    PutLittle(body, rate, 4);
    // The byte rate: 16000 × 2 channels × 16 bits / 8 = 64000.
    PutLittle(body, rate * channels * bits / 8, 4);
    PutLittle(body, channels * bits / 8, 2);
    PutLittle(body, bits, 2);
    body += "LIST";
    // Size 3 is odd, so a pad byte follows that the size does not count.
    PutLittle(body, 3, 4);
    body += "abc";
    body += '\0';  // the pad byte of an odd chunk
    body += "data";
    PutLittle(body, uint32_t(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts everything after this field, "WAVE" included.
    PutLittle(file, uint32_t(body.size()), 4);
    return file + body;
}

std::string Samples16(const std::vector<int16_t>& samples) {
    std::string data;
    // The cast keeps the two's-complement bits, so -1000 is written as FC18 in little-endian
    // order.
    for (const int16_t s : samples) PutLittle(data, uint16_t(s), 2);
    return data;
}

TEST(DecodeWav, SpeechFormatsComeOutAs16kMono) {
    EXPECT_THAT(DecodeWav(Wav(1, 1, 16000, 16, Samples16({0, 1000, -1000, 32767})), "a.wav"),
                ElementsAre(0, 1000, -1000, 32767));
    // Two channels are mixed; 8 kHz is stretched to twice the samples.
    EXPECT_THAT(DecodeWav(Wav(1, 2, 16000, 16, Samples16({1000, 3000, -2000, 0})), "b.wav"),
                ElementsAre(2000, -1000));
    EXPECT_EQ(DecodeWav(Wav(1, 1, 8000, 16, Samples16({0, 1000, 2000, 3000})), "c.wav").size(), 8u);
    // 8 kHz doubling puts the midpoint between neighbours and repeats the last sample: 0, 500,
    // 1000, 1000.
    EXPECT_THAT(DecodeWav(Wav(1, 1, 8000, 16, Samples16({0, 1000})), "c.wav"),
                ElementsAre(0, 500, 1000, 1000));
    // 8-bit sound is unsigned around 128.
    EXPECT_THAT(DecodeWav(Wav(1, 1, 16000, 8, std::string{char(128), char(192), char(0)}), "d.wav"),
                ElementsAre(0, 16384, -32768));
}

TEST(DecodeWav, WhatCannotBeReadIsSaidClearly) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "it is no WAV file"},
        {"text", "RIFF1234TEXTplain text", "it is no WAV file"},
        {"compressed", Wav(2, 1, 16000, 4, "abcd"), "only uncompressed PCM"},
        {"no channels", Wav(1, 0, 16000, 16, "abcd"), "its format is damaged"},
        {"no sound", Wav(1, 1, 16000, 16, ""), "it holds no sound"},
        {"no data chunk", std::string("RIFF\x04\0\0\0WAVE", 12), "it holds no sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeWav(c.bytes, "take1.wav");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            // Each message names the file passed to DecodeWav, whatever went wrong.
            EXPECT_THAT(error.what(), HasSubstr("The sound file take1.wav cannot be used: "));
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
    EXPECT_THROW(ReadWavSamples("/nonexistent/take.wav"), std::runtime_error);
}

TEST(WavFileSource, HandsOverTheSoundInMicrophoneChunks) {
    // Two full chunks and 7 samples more, so the last Read hands over a short chunk.
    std::vector<int16_t> samples(kSpeechChunkSamples * 2 + 7);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 1000);
    WavFileSource source(samples, false);
    std::vector<int16_t> all;
    std::vector<int16_t> chunk;
    std::string error;
    std::vector<std::size_t> sizes;
    // Read returns false once the samples run out and leaves `error` empty for that clean end.
    while (source.Read(chunk, error)) {
        sizes.push_back(chunk.size());
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    EXPECT_THAT(sizes, ElementsAre(kSpeechChunkSamples, kSpeechChunkSamples, 7u));
    EXPECT_EQ(all, samples);
    EXPECT_EQ(error, "");
}

// A paced read waits as a microphone would; Stop() from another thread ends the wait, so a
// presentation that ends is not held up by a minute of sound still to come.
TEST(WavFileSource, StopEndsAPacedReadAtOnce) {
    // 600 chunks would take a long while to play at microphone pace.
    WavFileSource source(std::vector<int16_t>(kSpeechChunkSamples * 600), true);
    std::atomic<int> chunks{0};
    std::thread reader([&] {
        std::vector<int16_t> chunk;
        std::string error;
        while (source.Read(chunk, error)) ++chunks;
    });
    while (chunks == 0) std::this_thread::yield();
    source.Stop();
    reader.join();
    std::vector<int16_t> chunk;
    std::string error;
    // After Stop, Read ends with no error.
    EXPECT_FALSE(source.Read(chunk, error));
    EXPECT_EQ(error, "");
}

}  // namespace
