#include "speech/pocketsphinx_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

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
    ASSERT_TRUE(engine.Prepare({"welcome", "to", "lumacue", "\u266a", "tonight"}, error)) << error;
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
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 30.0);
    std::vector<int16_t> chunk(kSpeechSampleRate / 10);
    int hypotheses = 0;
    for (int i = 0; i < 100; ++i) {
        for (int16_t& sample : chunk) sample = static_cast<int16_t>(noise(random));
        hypotheses += static_cast<int>(engine.Feed(chunk).size());
    }
    EXPECT_EQ(hypotheses, 0);
}

}  // namespace
