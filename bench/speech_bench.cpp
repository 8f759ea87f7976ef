// What following a reader's voice costs: the processor time the recogniser and the aligner take
// per second of speech (fed in 100 ms chunks as fast as they take them, as a microphone would
// deliver them; clean, and with white noise at 20 and 10 dB below the speech), and the time to
// build the recogniser's language model and dictionary from scripts of 1,000 and 10,000 words
// (the acoustic model's loading included: about 0.1 s of it). The speech is espeak-ng's
// (American voice, 176 words a minute), resampled by sox; one run prints its figures. Measured on
// the 2-core development machine (load 2.5 to 4.7 from other work):
//   1,000 words ready in 55-164 ms, 10,000 words in 135-185 ms (the language model alone 33 ms)
//   following: 3.5-4.2 % of one core, clean or at 10 dB SNR; every run ended on the last word
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "speech/aligner.h"
#include "speech/language_model.h"
#include "speech/letter_to_sound.h"
#include "speech/pocketsphinx_engine.h"
#include "speech/pronunciation_dictionary.h"
#include "speech/script_words.h"

namespace {

const char kNewsScript[] =
    "Good evening and welcome. Tonight we look at how small towns along the river are changing, "
    "as young families move back from the cities in search of space and quiet. The mayor told us "
    "that the old mill will open again next spring as a market hall, with room for forty stalls "
    "and a cafe. Many residents are pleased, but some worry that rents will rise faster than "
    "wages. We spoke to a teacher who has lived here all her life. She said the school has twelve "
    "more pupils than last year, the first rise in a decade, and that the new families have "
    "brought fresh energy to the town. Not everyone agrees. A farmer on the hill told us the "
    "roads were never built for so much traffic, and that the council has ignored his letters "
    "for years. He would like to see a bus service before any more houses are built. We will "
    "return to this story next month, when the council meets to decide on the plans. Until then, "
    "thank you for watching, and good night.";

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// espeak-ng's speech of `text` as 16 kHz mono samples; nullopt when espeak-ng or sox is missing.
std::optional<std::vector<int16_t>> Speech(const std::string& text) {
    std::string textFile = "/tmp/lumacue-speech-bench.txt";
    std::ofstream(textFile) << text;
    std::string command = "espeak-ng -v en-us -s 176 --stdout -f " + textFile +
                          " | sox -t wav - -t raw -r 16000 -e signed-integer -b 16 -c 1 -";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::vector<int16_t> samples;
    int16_t buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, sizeof(int16_t), 4096, pipe)) > 0)
        samples.insert(samples.end(), buffer, buffer + read);
    int status = pclose(pipe);
    std::remove(textFile.c_str());
    if (status != 0 || samples.empty()) return std::nullopt;
    return samples;
}

std::vector<std::string> TextsOf(const std::vector<SpokenWord>& words) {
    std::vector<std::string> texts;
    for (const SpokenWord& word : words) texts.push_back(word.text);
    return texts;
}

// `speech` with white noise added at `snrDb` decibels below the speech's own power.
std::vector<int16_t> WithNoise(const std::vector<int16_t>& speech, double snrDb) {
    double power = 0;
    for (int16_t sample : speech) power += static_cast<double>(sample) * sample;
    power /= static_cast<double>(speech.size());
    std::mt19937 random(2026);
    std::normal_distribution<double> noise(0.0, std::sqrt(power / std::pow(10.0, snrDb / 10.0)));
    std::vector<int16_t> noisy;
    noisy.reserve(speech.size());
    for (int16_t sample : speech)
        noisy.push_back(
            static_cast<int16_t>(std::clamp(sample + noise(random), -32768.0, 32767.0)));
    return noisy;
}

void MeasureFollowing(const std::vector<int16_t>& speech, const char* condition) {
    std::vector<SpokenWord> script = SpokenWordsOf(kNewsScript);
    PocketSphinxEngine engine;
    std::string error;
    if (!engine.Prepare(TextsOf(script), error)) {
        std::printf("following: %s\n", error.c_str());
        return;
    }
    Aligner aligner(script);
    constexpr size_t kChunk = kSpeechSampleRate / 10;
    double start = ProcessorSeconds();
    for (size_t at = 0; at < speech.size(); at += kChunk) {
        std::span<const int16_t> chunk(speech.data() + at, std::min(kChunk, speech.size() - at));
        for (const HeardWords& heard : engine.Feed(chunk)) aligner.Hear(heard);
    }
    double processor = ProcessorSeconds() - start;
    double audio = static_cast<double>(speech.size()) / kSpeechSampleRate;
    std::printf(
        "following %zu words, %.1f s of speech %s: %.2f s of processor time, %.1f %% of "
        "one core; ended on word %lld of %lld\n",
        script.size(), audio, condition, processor, 100.0 * processor / audio,
        static_cast<long long>(aligner.Tracked().value_or(-1)),
        static_cast<long long>(script.back().scriptWord));
}

void MeasureFollowing() {
    auto speech = Speech(kNewsScript);
    if (!speech) {
        std::printf("following: no speech (espeak-ng and sox are needed)\n");
        return;
    }
    // Half a second of silence before and after, as a microphone hears around a reading.
    speech->insert(speech->begin(), kSpeechSampleRate / 2, 0);
    speech->insert(speech->end(), kSpeechSampleRate / 2, 0);
    MeasureFollowing(*speech, "(clean)");
    MeasureFollowing(WithNoise(*speech, 20.0), "at 20 dB SNR");
    MeasureFollowing(WithNoise(*speech, 10.0), "at 10 dB SNR");
}

// A script of `wordCount` words: words of the pronouncing dictionary picked by a fixed
// pseudo-random sequence (some far more often than others, as in speech), and now and then a
// made-up name the dictionary lacks.
std::vector<std::string> GeneratedScript(int wordCount) {
    std::ifstream dictionary(DefaultEnglishModelDir() + "/cmudict-en-us.dict");
    std::vector<std::string> vocabulary;
    std::string line;
    for (int i = 0; std::getline(dictionary, line); ++i)
        if (i % 40 == 0 && line.find('(') == std::string::npos)
            vocabulary.push_back(line.substr(0, line.find(' ')));
    static const char* const kSyllables[] = {"ka", "lo", "mi", "ran", "tu", "vel", "zor", "ee"};
    std::vector<std::string> words;
    uint32_t seed = 12345;
    for (int i = 0; i < wordCount; ++i) {
        seed = seed * 1103515245u + 12345u;
        uint32_t r = (seed >> 8) % 10000;
        if (i % 97 == 96) {
            words.push_back(std::string(kSyllables[r % 8]) + kSyllables[(r / 8) % 8] +
                            kSyllables[(r / 64) % 8]);
        } else {
            // Squaring skews the choice towards the start of the vocabulary.
            words.push_back(vocabulary[(r * r / 10000) % vocabulary.size()]);
        }
    }
    return words;
}

// Builds the model for a script of `wordCount` words a few times over; the median time is what a
// presentation waits for when it starts or its script is edited.
void MeasureBuild(int wordCount) {
    std::vector<std::string> words = GeneratedScript(wordCount);
    auto start = BenchClock::now();
    std::string model = ArpaTrigramModel(words);
    double modelMs = MillisecondsSince(start);

    PocketSphinxEngine engine;
    std::string error;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        start = BenchClock::now();
        if (!engine.Prepare(words, error)) {
            std::printf("%d words: %s\n", wordCount, error.c_str());
            return;
        }
        times.push_back(MillisecondsSince(start));
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "%6d words: ready to follow in %.0f ms (median of 5; %.0f to %.0f ms), the "
        "language model alone %.1f ms (%zu KB); %zu words given no pronunciation\n",
        wordCount, times[2], times.front(), times.back(), modelMs, model.size() / 1024,
        engine.UnpronounceableWords().size());
}

}  // namespace

int main() {
    MeasureBuild(1000);
    MeasureBuild(10000);
    MeasureFollowing();
    return 0;
}
