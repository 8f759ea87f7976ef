#include "speech/pocketsphinx_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "tests/speech/synthesized_speech.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The faint hiss of a microphone in a quiet room.
void AddRoomNoise(std::vector<int16_t>& audio) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 20.0);
    for (int16_t& sample : audio)
        sample = static_cast<int16_t>(std::clamp(sample + noise(random), -32768.0, 32767.0));
}

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST(PocketSphinxEngine, PrepareSaysWhyItCannotFollow) {
    struct Case {
        const char* name;
        std::string modelDir;
        std::vector<std::string> words;
        const char* errorPart;
        std::vector<std::string> unpronounceable;
    } cases[] = {
        {"no model", "/nonexistent/speech-model", {"hello"}, "pocketsphinx-en-us", {}},
        {"no words", DefaultEnglishModelDir(), {}, "no words", {}},
        {"no word can be said",
         DefaultEnglishModelDir(),
         {"\u266a", "\u2014", "\u266a"},
         "pronunciation",
         {"\u266a", "\u2014"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PocketSphinxEngine engine(c.modelDir);
        std::string error;
        EXPECT_FALSE(engine.Prepare(c.words, error));
        EXPECT_THAT(error, HasSubstr(c.errorPart));
        EXPECT_EQ(engine.UnpronounceableWords(), c.unpronounceable);
        std::vector<int16_t> chunk(1600, 0);
        EXPECT_THAT(engine.Feed(chunk), IsEmpty());
    }
}

TEST(PocketSphinxEngine, LeavesOutOnlyTheWordsItCannotSay) {
    PocketSphinxEngine engine;
    std::string error;
    ASSERT_TRUE(
        engine.Prepare({"welcome", "to", "lumacue", "caf\u00e9", "\u266a", "o'neill"}, error))
        << error;
    EXPECT_THAT(engine.UnpronounceableWords(), ElementsAre("\u266a"));

    // A script prepared again forgets the last one's words.
    ASSERT_TRUE(engine.Prepare({"good", "evening"}, error)) << error;
    EXPECT_THAT(engine.UnpronounceableWords(), IsEmpty());
}

// A quiet room: the faint noise of a microphone with nobody speaking is no utterance.
TEST(PocketSphinxEngine, HearsNothingInSilence) {
    PocketSphinxEngine engine;
    std::string error;
    ASSERT_TRUE(engine.Prepare({"good", "evening", "and", "welcome"}, error)) << error;
    std::vector<int16_t> audio(10 * kSpeechSampleRate, 0);
    AddRoomNoise(audio);
    int hypotheses = 0;
    for (size_t start = 0; start < audio.size(); start += kSpeechSampleRate / 10)
        hypotheses += static_cast<int>(
            engine.Feed(std::span(audio).subspan(start, kSpeechSampleRate / 10)).size());
    EXPECT_EQ(hypotheses, 0);
}

// Two sentences with a pause between them: while each is spoken the hypothesis grows, and the
// pause ends it with the whole sentence, marked final; the next sentence starts afresh.
TEST(PocketSphinxEngine, HeardWordsGrowUntilAPauseEndsTheUtterance) {
    const std::string sentences[] = {"good evening and welcome to the program",
                                     "tonight we look at the river"};
    std::vector<int16_t> audio(kSpeechSampleRate / 2, 0);
    std::vector<double> sentenceEnds;
    for (const std::string& sentence : sentences) {
        std::string error;
        auto speech = SynthesizeSpeech(sentence, error);
        if (!speech) GTEST_SKIP() << error;
        audio.insert(audio.end(), speech->samples.begin(), speech->samples.end());
        sentenceEnds.push_back(static_cast<double>(audio.size()) / kSpeechSampleRate);
        audio.insert(audio.end(), kSpeechSampleRate, 0);
    }
    AddRoomNoise(audio);
    PocketSphinxEngine engine;
    std::string error;
    ASSERT_TRUE(engine.Prepare(Split(sentences[0] + " " + sentences[1] + " and the town"), error))
        << error;

    std::vector<HeardWords> heard;
    for (size_t start = 0; start < audio.size(); start += kSpeechSampleRate / 10) {
        size_t count = std::min<size_t>(kSpeechSampleRate / 10, audio.size() - start);
        for (HeardWords& words : engine.Feed(std::span(audio).subspan(start, count)))
            heard.push_back(std::move(words));
    }

    size_t first = 0;
    for (size_t sentence = 0; sentence < 2; ++sentence) {
        SCOPED_TRACE(sentences[sentence]);
        auto final = std::find_if(heard.begin() + first, heard.end(),
                                  [](const HeardWords& words) { return words.final; });
        ASSERT_NE(final, heard.end());
        EXPECT_EQ(final->words, Split(sentences[sentence]));
        EXPECT_GE(final->endSeconds, sentenceEnds[sentence]);
        EXPECT_LE(final->endSeconds, sentenceEnds[sentence] + 1.0);
        size_t last = static_cast<size_t>(final - heard.begin());
        EXPECT_GE(last - first, 2u) << "no hypothesis while the sentence was spoken";
        for (size_t i = first + 1; i <= last; ++i) {
            EXPECT_GT(heard[i].endSeconds, heard[i - 1].endSeconds);
            if (!heard[i].final) {
                EXPECT_NE(heard[i].words, heard[i - 1].words) << "a hypothesis reported twice";
            }
        }
        first = last + 1;
    }
    EXPECT_EQ(first, heard.size()) << "heard something in the closing silence";
}

}  // namespace
