// The recogniser and the aligner together, fed speech as a microphone would deliver it: 100 ms
// chunks of 16 kHz audio, as fast as they take them. The speech is made by espeak-ng from the
// script below, so every run hears the same words at known times.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#include "speech/aligner.h"
#include "speech/pocketsphinx_engine.h"
#include "speech/script_words.h"
#include "tests/speech/synthesized_speech.h"

namespace {

// Four paragraphs with cues in square brackets that a presenter does not read.
const std::vector<std::string> kParagraphs = {
    "Good evening and welcome. [PAUSE] Tonight we look at how small towns along the river are "
    "changing, as young families move back from the cities in search of space and quiet. The "
    "mayor told us that the old mill will open again next spring as a market hall.",
    "[CLICK] Many residents are pleased, but some worry that rents will rise faster than wages. "
    "We spoke to a teacher who has lived here all her life. She said the school has twelve more "
    "pupils than last year, the first rise in a decade, and that the new families have brought "
    "fresh energy to the town.",
    "[A12] Not everyone agrees. A farmer on the hill told us the roads were never built for so "
    "much traffic, and that the council has ignored his letters for years. He would like to see "
    "a bus service before any more houses are built.",
    "We will return to this story next month, when the council meets to decide on the plans. "
    "[PAUSE] Until then, thank you for watching, and good night.",
};

const char kAdLib[] =
    "Let me just say, on a personal note, that I grew up not far from there myself, and I "
    "remember my grandmother taking me to that market every Saturday morning.";

// A long script of plain news sentences, made from a few lists of everyday words with a fixed
// seed: about 2,800 words in 62 paragraphs, no two sentences alike.
std::vector<std::string> LongScript() {
    const std::vector<std::string> who = {
        "the mayor",      "a teacher",      "the farmer",    "our reporter",
        "the council",    "a young family", "the captain",   "an engineer",
        "the doctor",     "a shop owner",   "the old baker", "two students",
        "the fire chief", "a local nurse",  "the gardener",  "the bus driver"};
    const std::vector<std::string> did = {"visited",  "painted", "repaired",     "described",
                                          "opened",   "closed",  "watched",      "cleaned",
                                          "measured", "sold",    "rebuilt",      "guarded",
                                          "visited",  "mapped",  "photographed", "explored"};
    const std::vector<std::string> what = {
        "the old bridge",   "a small garden",  "the river bank",     "the village school",
        "the north road",   "a wooden boat",   "the market hall",    "the railway station",
        "the harbour wall", "a stone church",  "the public library", "the football ground",
        "a quiet meadow",   "the town museum", "the water tower",    "a narrow lane"};
    const std::vector<std::string> when = {
        "on monday",     "last winter",      "after the storm",    "before dawn",
        "in the spring", "every evening",    "during the flood",   "at the weekend",
        "after lunch",   "late on friday",   "early in march",     "before the election",
        "in the summer", "on a rainy night", "after the festival", "at midday"};
    const std::vector<std::string> why = {
        "because the money finally arrived", "while neighbours brought tea and cake",
        "although the weather turned cold",  "so that children could play safely",
        "as the council had promised",       "to the surprise of many visitors",
        "with help from volunteers",         "despite a long list of complaints",
        "before the tourists returned",      "after years of careful planning"};
    std::mt19937 random(7);
    const auto pick = [&](const std::vector<std::string>& list) {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    std::vector<std::string> paragraphs;
    for (int paragraph = 0; paragraph < 62; ++paragraph) {
        std::string text;
        for (int sentence = 0; sentence < 4; ++sentence) {
            std::string said = pick(who) + " " + pick(did) + " " + pick(what) + " " + pick(when) +
                               " " + pick(why) + ".";
            said[0] = char(std::toupper(static_cast<unsigned char>(said[0])));
            text += (sentence == 0 ? "" : " ") + said;
        }
        paragraphs.push_back(text);
    }
    return paragraphs;
}

constexpr int kChunkSamples = kSpeechSampleRate / 10;
constexpr const char* kRealSpeechDir = LUMACUE_REAL_SPEECH_DIR;
// The faint hiss of a microphone in a quiet room, on speech and pauses alike.
constexpr double kRoomNoise = 20.0;

std::string ScriptText(const std::vector<std::string>& paragraphs = kParagraphs) {
    std::string text;
    for (const std::string& paragraph : paragraphs) text += paragraph + "\n\n";
    return text;
}

// What a presenter says, without the cues they do not read.
std::string WithoutCues(const std::string& text) {
    std::string said;
    bool inCue = false;
    for (char c : text) {
        if (c == '[') inCue = true;
        if (!inCue) said += c;
        if (c == ']') inCue = false;
    }
    return said;
}

double Seconds(size_t samples) {
    return static_cast<double>(samples) / kSpeechSampleRate;
}

// One run of a presenter: what they say in order, as audio, and when each script word began.
class Performance {
public:
    struct Word {
        double start;
        int64_t spoken;  // index in the script's spoken words
    };

    // `roomNoise`: the hiss added to everything said and every pause; 0 for a clean recording.
    explicit Performance(double roomNoise = kRoomNoise,
                         std::vector<std::string> paragraphs = kParagraphs)
        : m_paragraphs(std::move(paragraphs)), m_roomNoise(roomNoise) {
        int64_t first = 0;
        for (const std::string& paragraph : m_paragraphs) {
            m_firstOfParagraph.push_back(first);
            first += static_cast<int64_t>(SpokenWordsOf(paragraph).size());
        }
    }

    void Read(size_t paragraph) {
        auto speech = Speak(WithoutCues(m_paragraphs[paragraph]));
        if (!speech) return;
        ASSERT_EQ(speech->wordStarts.size(), SpokenWordsOf(m_paragraphs[paragraph]).size())
            << "espeak-ng spoke a different number of words than the script has";
        double offset = Now();
        for (size_t i = 0; i < speech->wordStarts.size(); ++i)
            m_words.push_back({offset + speech->wordStarts[i],
                               m_firstOfParagraph[paragraph] + static_cast<int64_t>(i)});
        Append(speech->samples);
    }
    // Says what the script does not hold; returns when it began and ended.
    std::pair<double, double> AdLib(const std::string& text) {
        double start = Now();
        if (auto speech = Speak(text)) Append(speech->samples);
        return {start, Now()};
    }
    void Pause(double seconds) {
        Append(std::vector<int16_t>(static_cast<size_t>(seconds * kSpeechSampleRate), 0));
    }
    // Nothing at all, not even hiss: a recording's leading silence, a muted input.
    void DigitalSilence(double seconds) {
        m_audio.resize(m_audio.size() + static_cast<size_t>(seconds * kSpeechSampleRate), 0);
    }

    double Now() const { return Seconds(m_audio.size()); }
    const std::vector<int16_t>& Audio() const { return m_audio; }
    const std::vector<Word>& Words() const { return m_words; }
    int64_t FirstOf(size_t paragraph) const { return m_firstOfParagraph[paragraph]; }
    const std::string& Unavailable() const { return m_unavailable; }
    std::string Script() const { return ScriptText(m_paragraphs); }

    // The script word being read at `time`: the last one begun (nullopt before the first).
    std::optional<int64_t> TruthAt(double time) const {
        std::optional<int64_t> truth;
        for (const Word& word : m_words)
            if (word.start <= time) truth = word.spoken;
        return truth;
    }

private:
    std::optional<SynthesizedSpeech> Speak(const std::string& text) {
        std::string error;
        auto speech = SynthesizeSpeech(text, error);
        if (!speech) m_unavailable = error;
        return speech;
    }
    void Append(const std::vector<int16_t>& samples) {
        std::normal_distribution<double> noise(0.0, std::max(m_roomNoise, 1e-9));
        for (int16_t sample : samples) {
            double noisy = sample + (m_roomNoise > 0 ? noise(m_random) : 0.0);
            m_audio.push_back(static_cast<int16_t>(std::clamp(noisy, -32768.0, 32767.0)));
        }
    }

    std::vector<std::string> m_paragraphs;
    std::vector<int64_t> m_firstOfParagraph;
    std::vector<int16_t> m_audio;
    std::vector<Word> m_words;
    double m_roomNoise;
    std::mt19937 m_random{2026};
    std::string m_unavailable;
};

// What the aligner tracked after each chunk, and what the recogniser heard.
struct FollowRun {
    struct Step {
        double time;                    // audio time at the end of the chunk
        std::optional<int64_t> spoken;  // the tracked word, as an index in the spoken words
    };
    std::vector<Step> steps;
    std::vector<HeardWords> heard;
    std::vector<std::string> finalWords;  // every utterance's final hypothesis, in order

    std::optional<int64_t> TrackedAt(double time) const {
        std::optional<int64_t> tracked;
        for (const Step& step : steps)
            if (step.time <= time) tracked = step.spoken;
        return tracked;
    }
    std::optional<int64_t> Last() const {
        return steps.empty() ? std::nullopt : steps.back().spoken;
    }
};

// `startWord`: the spoken word the aligner starts from, as after a restart at the reading line.
FollowRun FollowFrom(const Performance& performance, std::optional<int64_t> startWord) {
    std::vector<SpokenWord> script = SpokenWordsOf(performance.Script());
    std::vector<std::string> words;
    std::map<int64_t, int64_t> firstSpokenOf;  // script word -> its first spoken word
    for (size_t i = 0; i < script.size(); ++i) {
        words.push_back(script[i].text);
        firstSpokenOf.emplace(script[i].scriptWord, static_cast<int64_t>(i));
    }
    PocketSphinxEngine engine;
    std::string error;
    EXPECT_TRUE(engine.Prepare(words, error)) << error;
    Aligner aligner(script);
    if (startWord) aligner.Restart(script[static_cast<size_t>(*startWord)].scriptWord);

    FollowRun run;
    const std::vector<int16_t>& audio = performance.Audio();
    for (size_t start = 0; start < audio.size(); start += kChunkSamples) {
        size_t count = std::min<size_t>(kChunkSamples, audio.size() - start);
        for (HeardWords& heard : engine.Feed(std::span(audio).subspan(start, count))) {
            aligner.Hear(heard);
            if (heard.final)
                run.finalWords.insert(run.finalWords.end(), heard.words.begin(), heard.words.end());
            run.heard.push_back(std::move(heard));
        }
        std::optional<int64_t> tracked = aligner.Tracked();
        run.steps.push_back({Seconds(start + count),
                             tracked ? std::optional(firstSpokenOf.at(*tracked)) : std::nullopt});
    }
    return run;
}

FollowRun Follow(const Performance& performance) {
    return FollowFrom(performance, std::nullopt);
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(fraction * values.size()));
    return values[std::max<size_t>(rank, 1) - 1];
}

// How far the tracked word is from the word being read, after each chunk from the first word
// on (before its first match the aligner is counted as one word before the script).
std::vector<double> PositionErrors(const Performance& performance, const FollowRun& run) {
    std::vector<double> errors;
    for (const FollowRun::Step& step : run.steps) {
        std::optional<int64_t> truth = performance.TruthAt(step.time);
        if (!truth) continue;
        errors.push_back(static_cast<double>(std::abs(step.spoken.value_or(-1) - *truth)));
    }
    return errors;
}

// For each word read: how long after it began the aligner reached it.
std::vector<double> Lags(const Performance& performance, const FollowRun& run) {
    std::vector<double> lags;
    for (const Performance::Word& word : performance.Words()) {
        auto reached = std::find_if(run.steps.begin(), run.steps.end(), [&](const auto& step) {
            return step.time >= word.start && step.spoken && *step.spoken >= word.spoken;
        });
        lags.push_back(reached == run.steps.end() ? 1e9 : reached->time - word.start);
    }
    return lags;
}

// Word errors of the recogniser's final hypotheses against the words read: substitutions,
// deletions and insertions over the words read.
double WordErrorRate(const std::vector<std::string>& reference,
                     const std::vector<std::string>& heard) {
    std::vector<size_t> previous(heard.size() + 1), current(heard.size() + 1);
    for (size_t j = 0; j <= heard.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= reference.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= heard.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (reference[i - 1] != heard[j - 1])});
        std::swap(previous, current);
    }
    return static_cast<double>(previous[heard.size()]) / static_cast<double>(reference.size());
}

int64_t LastSpokenWord() {
    return static_cast<int64_t>(SpokenWordsOf(ScriptText()).size()) - 1;
}

// The recogniser ends an utterance after 0.3 s of silence; with the chunk in progress, its last
// hypothesis of the utterance has come within half a second.
constexpr double kUtteranceEnd = 0.5;
constexpr double kParagraphPause = 0.6;
constexpr double kClosingSilence = 1.5;

#define SKIP_WITHOUT_SPEECH(performance) \
    if (!(performance).Unavailable().empty()) GTEST_SKIP() << (performance).Unavailable()

TEST(SpeechAccuracy, FollowsAReadingToItsLastWordPastUnreadCues) {
    Performance performance;
    performance.Pause(kParagraphPause);
    for (size_t paragraph = 0; paragraph < kParagraphs.size(); ++paragraph) {
        performance.Read(paragraph);
        performance.Pause(paragraph + 1 < kParagraphs.size() ? kParagraphPause : kClosingSilence);
    }
    SKIP_WITHOUT_SPEECH(performance);
    FollowRun run = Follow(performance);

    EXPECT_EQ(run.Last(), LastSpokenWord());
    std::vector<double> errors = PositionErrors(performance, run);
    std::vector<double> lags = Lags(performance, run);
    std::vector<std::string> read;
    for (const SpokenWord& word : SpokenWordsOf(ScriptText())) read.push_back(word.text);
    double p95 = Percentile(errors, 0.95);
    std::cout << "audio " << performance.Now() << " s; word errors "
              << 100 * WordErrorRate(read, run.finalWords) << " %; position error median "
              << Percentile(errors, 0.5) << ", p95 " << p95 << " words; lag median "
              << Percentile(lags, 0.5) << " s, p95 " << Percentile(lags, 0.95) << " s\n";
    EXPECT_LE(p95, 4.0);
}

TEST(SpeechAccuracy, HoldsThroughTenSecondsOfSilence) {
    Performance performance;
    performance.Pause(kParagraphPause);
    performance.Read(0);
    double silenceStart = performance.Now();
    performance.Pause(10.0);
    double silenceEnd = performance.Now();
    performance.Read(1);
    performance.Pause(kClosingSilence);
    SKIP_WITHOUT_SPEECH(performance);
    FollowRun run = Follow(performance);

    std::optional<int64_t> held = run.TrackedAt(silenceStart + kUtteranceEnd);
    ASSERT_TRUE(held.has_value());
    EXPECT_LE(std::abs(*held - (performance.FirstOf(1) - 1)), 4);
    for (const FollowRun::Step& step : run.steps) {
        if (step.time <= silenceStart + kUtteranceEnd || step.time > silenceEnd) continue;
        SCOPED_TRACE(step.time);
        EXPECT_EQ(step.spoken, held);
    }
    EXPECT_EQ(run.Last(), performance.FirstOf(2) - 1);
}

TEST(SpeechAccuracy, StaysPutThroughAnAdLib) {
    Performance performance;
    performance.Pause(kParagraphPause);
    performance.Read(0);
    performance.Pause(kParagraphPause);
    auto [adLibStart, adLibEnd] = performance.AdLib(kAdLib);
    performance.Pause(kParagraphPause);
    performance.Read(1);
    performance.Pause(kClosingSilence);
    SKIP_WITHOUT_SPEECH(performance);
    FollowRun run = Follow(performance);

    std::optional<int64_t> before = run.TrackedAt(adLibStart);
    ASSERT_TRUE(before.has_value());
    int64_t farthest = *before;
    for (const FollowRun::Step& step : run.steps)
        if (step.time > adLibStart && step.time <= adLibEnd + kUtteranceEnd)
            farthest = std::max(farthest, step.spoken.value_or(farthest));
    std::cout << "ad-lib: tracked word " << *before << " before, farthest " << farthest
              << " during\n";
    EXPECT_LE(farthest - *before, 5);
    EXPECT_EQ(run.Last(), performance.FirstOf(2) - 1);
}

TEST(SpeechAccuracy, CatchesUpAfterASkippedParagraph) {
    Performance performance;
    performance.Pause(kParagraphPause);
    performance.Read(0);
    performance.Pause(kParagraphPause);
    performance.Read(2);
    performance.Pause(kParagraphPause);
    performance.Read(3);
    performance.Pause(kClosingSilence);
    SKIP_WITHOUT_SPEECH(performance);
    FollowRun run = Follow(performance);

    auto resumed =
        std::find_if(performance.Words().begin(), performance.Words().end(),
                     [&](const auto& word) { return word.spoken == performance.FirstOf(2); });
    ASSERT_NE(resumed, performance.Words().end());
    auto caughtUp = std::find_if(run.steps.begin(), run.steps.end(), [&](const auto& step) {
        std::optional<int64_t> truth = performance.TruthAt(step.time);
        return step.time >= resumed->start && step.spoken && std::abs(*step.spoken - *truth) <= 4;
    });
    ASSERT_NE(caughtUp, run.steps.end()) << "never caught up";
    double catchUp = caughtUp->time - resumed->start;
    std::cout << "skipped " << performance.FirstOf(2) - performance.FirstOf(1)
              << " words: caught up in " << catchUp << " s\n";
    EXPECT_LE(catchUp, 5.0);
    EXPECT_EQ(run.Last(), LastSpokenWord());
}

// The first sentence read is followed at once, whatever came before it: from its first words
// (not from the next sentence on), within 2 s of the end of its third word.
TEST(SpeechAccuracy, FollowsTheFirstWordsWhateverCameBefore) {
    struct Case {
        const char* name;
        double roomNoise;
        double digitalSilence;
        double pause;  // with the room's hiss, after the digital silence
    } cases[] = {
        {"a clean recording after 1 s of digital silence", 0, 1, 0},
        {"a clean recording after 4 s of digital silence", 0, 4, 0},
        {"a clean recording after 15 s of digital silence", 0, 15, 0},
        {"a quiet room after 15 s of digital silence", kRoomNoise, 15, 0},
        {"a muted input, then a quiet room", kRoomNoise, 2, 1},
        {"a sudden start", kRoomNoise, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Performance performance(c.roomNoise);
        performance.DigitalSilence(c.digitalSilence);
        performance.Pause(c.pause);
        performance.Read(0);
        performance.Pause(kClosingSilence);
        SKIP_WITHOUT_SPEECH(performance);
        FollowRun run = Follow(performance);

        ASSERT_GE(performance.Words().size(), 4u);
        const Performance::Word& third = performance.Words()[2];
        const double thirdSaid = performance.Words()[3].start;
        auto followed = std::find_if(run.steps.begin(), run.steps.end(), [&](const auto& step) {
            return step.spoken && *step.spoken >= third.spoken;
        });
        ASSERT_NE(followed, run.steps.end()) << "the first sentence was never followed";
        auto first = std::find_if(run.steps.begin(), run.steps.end(),
                                  [](const auto& step) { return step.spoken.has_value(); });
        EXPECT_LE(*first->spoken, third.spoken + 1) << "found only after the first words";
        const double delay = followed->time - thirdSaid;
        std::cout << c.name << ": followed " << delay << " s after the third word\n";
        EXPECT_LE(delay, 2.0);
    }
}

// A reader who skips pages, or goes back a long way, is found again from the whole script within
// 6 s of reading at the new place; a long ad-lib still moves the text by no more than 6 words.
TEST(SpeechAccuracy, FindsTheReaderAfterAnySkipButNotAfterAnAdLib) {
    const std::vector<std::string> script = LongScript();
    struct Case {
        const char* name;
        std::size_t from;  // the paragraph read first
        std::size_t to;    // the paragraphs read after the skip, from this one
    } cases[] = {
        {"about 250 words on", 2, 9},
        {"about 500 words on", 2, 13},
        {"about 2,000 words on", 2, 39},
        {"about 500 words back", 20, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Performance performance(kRoomNoise, script);
        performance.Pause(kParagraphPause);
        for (std::size_t paragraph = c.from; paragraph < c.from + 2; ++paragraph) {
            performance.Read(paragraph);
            performance.Pause(kParagraphPause);
        }
        const std::size_t resumedAt = performance.Words().size();
        for (std::size_t paragraph = c.to; paragraph < c.to + 2; ++paragraph) {
            performance.Read(paragraph);
            performance.Pause(kParagraphPause);
        }
        performance.Pause(kClosingSilence);
        SKIP_WITHOUT_SPEECH(performance);
        // The reader starts where the operator put the text: at the first paragraph read.
        FollowRun run = FollowFrom(performance, performance.FirstOf(c.from));

        const Performance::Word resumed = performance.Words()[resumedAt];
        std::cout << c.name << ": " << resumed.spoken - performance.FirstOf(c.from + 2)
                  << " words skipped";
        auto caughtUp = std::find_if(run.steps.begin(), run.steps.end(), [&](const auto& step) {
            const std::optional<int64_t> truth = performance.TruthAt(step.time);
            return step.time >= resumed.start && step.spoken &&
                   std::abs(*step.spoken - *truth) <= 4;
        });
        ASSERT_NE(caughtUp, run.steps.end()) << "never found again";
        std::cout << ", found again in " << caughtUp->time - resumed.start << " s\n";
        EXPECT_LE(caughtUp->time - resumed.start, 6.0);
    }

    Performance performance(kRoomNoise, script);
    performance.Pause(kParagraphPause);
    performance.Read(5);
    performance.Pause(kParagraphPause);
    const auto [adLibStart, adLibEnd] = performance.AdLib(std::string(kAdLib) + " " + kAdLib);
    performance.Pause(kParagraphPause);
    performance.Read(6);
    performance.Pause(kClosingSilence);
    SKIP_WITHOUT_SPEECH(performance);
    ASSERT_GE(adLibEnd - adLibStart, 12.0);
    FollowRun run = FollowFrom(performance, performance.FirstOf(5));
    const std::optional<int64_t> before = run.TrackedAt(adLibStart);
    ASSERT_TRUE(before.has_value());
    int64_t farthest = *before;
    for (const FollowRun::Step& step : run.steps) {
        if (step.time > adLibStart && step.time <= adLibEnd + kUtteranceEnd) {
            farthest = std::max(farthest, step.spoken.value_or(farthest));
        }
    }
    std::cout << "a " << adLibEnd - adLibStart << " s ad-lib moved " << farthest - *before
              << " words\n";
    EXPECT_LE(farthest - *before, 6);
    EXPECT_GE(run.Last().value_or(-1), performance.FirstOf(7) - 4);
}

// A real reader: the recordings of a novel read aloud that come with the recogniser's test data
// (16 kHz mono), one sentence each, with a pause between them.
struct Recording {
    const char* file;
    const char* sentence;
};
const Recording kRecordings[] = {
    {"sense_and_sensibility_01_austen_64kb-0870.wav",
     "And Mister John Dashwood had then leisure to consider how much there might be prudently in "
     "his power to do for them."},
    {"sense_and_sensibility_01_austen_64kb-0880.wav", "He was not an ill disposed young man."},
    {"sense_and_sensibility_01_austen_64kb-0890.wav",
     "Unless to be rather cold hearted and rather selfish is to be ill disposed."},
    {"sense_and_sensibility_01_austen_64kb-0920.wav",
     "Had he married a more a amiable woman, he might have been made still more respectable than "
     "he was."},
    {"sense_and_sensibility_01_austen_64kb-0930.wav",
     "He might even have been made amiable himself."},
};

// The samples of a 16-bit PCM WAV file ("data" chunk); empty when there is none.
std::vector<int16_t> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, sizeof riff) || std::string(riff, 4) != "RIFF") return {};
    char header[8];
    while (in.read(header, sizeof header)) {
        uint32_t size = 0;
        std::memcpy(&size, header + 4, sizeof size);
        if (std::string(header, 4) != "data") {
            in.seekg(size + (size & 1), std::ios::cur);
            continue;
        }
        std::vector<int16_t> samples(size / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(size));
        return samples;
    }
    return {};
}

TEST(SpeechAccuracy, FollowsARealReaderSentenceBySentence) {
    std::string script;
    for (const Recording& recording : kRecordings) script += std::string(recording.sentence) + " ";
    std::vector<SpokenWord> spoken = SpokenWordsOf(script);
    std::vector<std::string> words;
    for (const SpokenWord& word : spoken) words.push_back(word.text);
    PocketSphinxEngine engine;
    std::string error;
    ASSERT_TRUE(engine.Prepare(words, error)) << error;
    Aligner aligner(spoken);

    std::vector<int16_t> pause(static_cast<size_t>(kParagraphPause * kSpeechSampleRate), 0);
    int64_t lastOfSentence = -1;
    for (const Recording& recording : kRecordings) {
        SCOPED_TRACE(recording.file);
        std::vector<int16_t> audio = ReadWav(kRealSpeechDir + std::string("/") + recording.file);
        if (audio.empty())
            GTEST_SKIP() << "no recordings in " << kRealSpeechDir
                         << " (package pocketsphinx-testdata)";
        audio.insert(audio.end(), pause.begin(), pause.end());
        for (size_t start = 0; start < audio.size(); start += kChunkSamples) {
            size_t count = std::min<size_t>(kChunkSamples, audio.size() - start);
            for (const HeardWords& heard : engine.Feed(std::span(audio).subspan(start, count)))
                aligner.Hear(heard);
        }
        lastOfSentence += static_cast<int64_t>(SpokenWordsOf(recording.sentence).size());
        std::optional<int64_t> tracked = aligner.Tracked();
        ASSERT_TRUE(tracked.has_value());
        EXPECT_LE(std::abs(*tracked - spoken[lastOfSentence].scriptWord), 1);
    }
    EXPECT_EQ(aligner.Tracked(), spoken.back().scriptWord);
}

}  // namespace
