/*
 * Turns a text into 16 kHz speech samples plus the start time of each blank-separated word, for
 * tests that feed a recogniser. SynthesizeSpeech starts espeak-ng in synchronous mode and points
 * g_recording at a local Recording. While espeak_Synth runs, Collect appends samples and word
 * events to it, and the pointer is cleared once the call returns. The samples then go through sox,
 * from espeak-ng's own rate to kSpeechSampleRate. WordStarts maps espeak-ng's word events, which
 * are keyed by character offset, onto the words of the text and fills in the words that got no
 * event.
 */
#include "tests/speech/synthesized_speech.h"

#include <espeak-ng/speak_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "speech/speech_engine.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWordsPerMinute = 176;

struct Recording {
    std::vector<int16_t> samples;                    // at espeak-ng's own rate
    std::vector<std::pair<int, double>> wordEvents;  // offset in the text (from 1), start
};

// espeak-ng's callback has no context of its own that every call carries: the recording in
// progress (one at a time, as espeak-ng synthesises one text at a time).
Recording* g_recording = nullptr;

// espeak-ng calls this with a block of samples and an event list ended by
// espeakEVENT_LIST_TERMINATED. A word event's audio_position is in milliseconds, so dividing by
// 1000 gives seconds. Returning 0 lets synthesis go on.
int Collect(short* samples, int count, espeak_EVENT* events) {
    // A call may carry events only, with no samples or a count of zero.
    if (samples != nullptr && count > 0)
        g_recording->samples.insert(g_recording->samples.end(), samples, samples + count);
    for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event)
        if (event->type == espeakEVENT_WORD)
            g_recording->wordEvents.push_back(
                {event->text_position, event->audio_position / 1000.0});
    return 0;
}

// Reads the whole file as native 16-bit samples; an odd trailing byte is dropped (7 bytes give 3
// samples, copied from the first 6).
std::vector<int16_t> ReadSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy(bytes.begin(), bytes.begin() + samples.size() * 2,
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

// sox's resampler, from espeak-ng's rate to the recogniser's.
std::optional<std::vector<int16_t>> Resample(const std::vector<int16_t>& samples, int rate,
                                             std::string& error) {
    fs::path folder = fs::temp_directory_path();
    // The process id keeps test processes running side by side from sharing the same temporary
    // files.
    std::string stem = "lumacue-speech-" + std::to_string(getpid());
    fs::path in = folder / (stem + "-in.raw");
    fs::path out = folder / (stem + "-out.raw");
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    std::string command = "sox -t raw -r " + std::to_string(rate) +
                          " -e signed-integer -b 16 -c 1 '" + in.string() + "' -t raw -r " +
                          std::to_string(kSpeechSampleRate) + " -e signed-integer -b 16 -c 1 '" +
                          out.string() + "' 2>/dev/null";
    // A result of 0 means the shell ran sox and sox exited with 0.
    int status = std::system(command.c_str());
    std::optional<std::vector<int16_t>> resampled;
    if (status == 0)
        resampled = ReadSamples(out);
    else
        error = "sox could not resample the speech (is sox installed?)";
    // Both files are removed whether sox succeeded or not.
    fs::remove(in);
    fs::remove(out);
    return resampled;
}

// The start of each word of `text` from the words espeak-ng announced; words it announced none
// for are spread evenly between the announced ones around them.
std::vector<double> WordStarts(const std::string& text,
                               const std::vector<std::pair<int, double>>& events) {
    std::vector<size_t> wordOffsets;  // where each word begins, from 1 as espeak-ng counts
    // A word starts at a non-blank after a blank or at the text's start. For "the old" this gives
    // offsets 1 and 5.
    for (size_t i = 0; i < text.size(); ++i)
        if (!std::isspace(static_cast<unsigned char>(text[i])) &&
            (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]))))
            wordOffsets.push_back(i + 1);
    std::vector<std::optional<double>> known(wordOffsets.size());
    for (const auto& [offset, start] : events) {
        // upper_bound finds the first word starting after the offset, and the word before it is
        // the one holding the offset. For "the old", offset 6 yields the end, so index 1, "old".
        auto word =
            std::upper_bound(wordOffsets.begin(), wordOffsets.end(), static_cast<size_t>(offset));
        // An offset before the first word matches no word and is dropped.
        if (word != wordOffsets.begin()) {
            auto& slot = known[static_cast<size_t>(word - wordOffsets.begin()) - 1];
            // If several events fall in one word, the first keeps its start.
            if (!slot) slot = start;
        }
    }
    std::vector<double> starts(known.size());
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i]) {
            starts[i] = *known[i];
            continue;
        }
        // For a run of unknown words, each gets an equal share of the distance left to the next
        // known start. With known starts 0 s at word 0 and 1.0 s at word 3: word 1 gets 0 + 1.0/3
        // ≈ 0.333, and word 2 gets 0.333 + 0.667/2 ≈ 0.667.
        size_t next = i;
        while (next < known.size() && !known[next]) ++next;
        double before = i > 0 ? starts[i - 1] : 0.0;
        // With no later known start, the words repeat the previous start; with no known start at
        // all, they all get 0.
        double after = next < known.size() ? *known[next] : before;
        starts[i] = before + (after - before) / static_cast<double>(next - i + 1);
    }
    return starts;
}

}  // namespace

std::optional<SynthesizedSpeech> SynthesizeSpeech(const std::string& text, std::string& error) {
    // Synchronous output makes espeak_Synth deliver everything through the callback before it
    // returns. The result is espeak-ng's sample rate, or not positive on failure, and DONT_EXIT
    // keeps a failure from ending the test process.
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0 || espeak_SetVoiceByName("en-us") != EE_OK) {
        error = "espeak-ng is not installed (packages espeak-ng, libespeak-ng-dev)";
        return std::nullopt;
    }
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetSynthCallback(Collect);
    Recording recording;
    g_recording = &recording;
    // The length counts the terminating null; POS_CHARACTER with position 0 speaks from the first
    // character.
    espeak_ERROR spoken = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                       espeakCHARS_UTF8, nullptr, nullptr);
    // Cleared so no later callback can write to the local that is about to go out of scope.
    g_recording = nullptr;
    if (spoken != EE_OK) {
        error = "espeak-ng could not speak the text";
        return std::nullopt;
    }
    auto samples = Resample(recording.samples, rate, error);
    if (!samples) return std::nullopt;
    return SynthesizedSpeech{std::move(*samples), WordStarts(text, recording.wordEvents)};
}
