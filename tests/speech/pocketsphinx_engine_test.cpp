/*
 * Exercises PocketSphinxEngine through its public calls. Prepare takes a script's spoken words and
 * readies the recogniser, or returns false with a reason in its error string. UnpronounceableWords
 * lists the words it had to leave out. Feed takes a chunk of 16-bit audio and returns the
 * HeardWords hypotheses produced so far. In every test Prepare comes before Feed. The audio is
 * either zeros with added room noise or speech from SynthesizeSpeech, and a test that cannot
 * synthesise speech is skipped.
 */
#include "speech/pocketsphinx_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "speech/script_words.h"
#include "tests/speech/synthesized_speech.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The faint hiss of a microphone in a quiet room.
void AddRoomNoise(std::vector<int16_t>& audio) {
    // The fixed seed makes the noise, and so every test that uses it, the same on every run. A
    // standard deviation of 20 is tiny beside the int16 range.
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 20.0);
    for (int16_t& sample : audio)
        sample = static_cast<int16_t>(std::clamp(sample + noise(random), -32768.0, 32767.0));
}

// Splits on whitespace only, so any punctuation would stay attached. The tests pass it lower-case
// text that has no punctuation.
std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The words a reader says in `text`, as the speech thread gives them to Prepare().
std::vector<std::string> SpokenTextsOf(const std::string& text) {
    std::vector<std::string> texts;
    for (const SpokenWord& word : SpokenWordsOf(text)) texts.push_back(word.text);
    return texts;
}

// Each script goes through SpokenWordsOf first, so Prepare judges lower-cased spoken words rather
// than raw text. The second case checks that foreign names inside an English script do not make it
// look foreign.
TEST(PocketSphinxEngine, PrepareRefusesAScriptThatIsNotEnglish) {
    struct Case {
        const char* name;
        const char* text;
        bool english;
    } cases[] = {
        {"English",
         "Good evening and welcome. Tonight we look at how the city plans to rebuild the old "
         "harbour, and what it will cost the people who live there.",
         true},
        {"English with foreign names and places",
         "Good evening, I'm Siobhan N\u00ed Dhuibhir with Krzysztof W\u00f3jcik in "
         "Reykjav\u00edk. Tonight we talk about the Fjalls\u00e1rl\u00f3n lagoon and what the "
         "\u00deingvellir park means for tourism.",
         true},
        {"a short English greeting", "Hello everyone, and welcome!", true},
        {"German",
         "Guten Abend und herzlich willkommen. Heute Abend sprechen wir dar\u00fcber, wie die "
         "Stadt den alten Hafen wieder aufbauen will und was das die Menschen kostet, die dort "
         "wohnen.",
         false},
        {"French",
         "Bonsoir et bienvenue. Ce soir, nous regardons comment la ville veut reconstruire le "
         "vieux port, et ce que cela co\u00fbtera aux gens qui y habitent.",
         false},
        {"Russian",
         "\u0414\u043e\u0431\u0440\u044b\u0439 \u0432\u0435\u0447\u0435\u0440 \u0438 "
         "\u0434\u043e\u0431\u0440\u043e \u043f\u043e\u0436\u0430\u043b\u043e\u0432"
         "\u0430\u0442\u044c. \u0421\u0435\u0433\u043e\u0434\u043d\u044f \u043c\u044b "
         "\u043f\u043e\u0441\u043c\u043e\u0442\u0440\u0438\u043c \u0441\u0442\u0430"
         "\u0440\u044b\u0439 \u043f\u043e\u0440\u0442.",
         false},
        {"Hindi",
         "\u0936\u0941\u092d \u0938\u0902\u0927\u094d\u092f\u093e \u0914\u0930 "
         "\u0906\u092a\u0915\u093e \u0938\u094d\u0935\u093e\u0917\u0924 \u0939\u0948"
         "\u0964 \u0906\u091c \u0930\u093e\u0924 \u0939\u092e \u0926\u0947\u0916"
         "\u0947\u0902\u0917\u0947\u0964",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PocketSphinxEngine engine;
        std::string error;
        // The error is streamed on a wrong verdict, so the failure shows Prepare's reason.
        EXPECT_EQ(engine.Prepare(SpokenTextsOf(c.text), error), c.english) << error;
        if (c.english) {
            EXPECT_THAT(error, IsEmpty());
        } else {
            // A refusal must produce exactly this sentence, not merely contain it.
            EXPECT_EQ(error,
                      "This script does not look like English; voice follow understands English "
                      "only.");
        }
    }
}

// Each case fails Prepare for a different reason: the model directory does not exist, the word
// list is empty, or no word has a pronunciation. The error must name that cause.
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
        // Each unpronounceable word is listed once, in the order first seen. The repeated third
        // word does not appear a second time.
        EXPECT_EQ(engine.UnpronounceableWords(), c.unpronounceable);
        std::vector<int16_t> chunk(1600, 0);
        // Even after a failed Prepare, Feed must accept audio and return no hypothesis.
        EXPECT_THAT(engine.Feed(chunk), IsEmpty());
    }
}

// A made-up word, an accented word and a word with an apostrophe must all be kept. Only the word
// with no pronunciation at all is reported as left out.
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
    // Ten seconds of audio with nobody speaking, fed in chunks of a tenth of a second
    // (kSpeechSampleRate / 10 samples).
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
    // Half a second of silence leads in before the first sentence.
    std::vector<int16_t> audio(kSpeechSampleRate / 2, 0);
    std::vector<double> sentenceEnds;
    for (const std::string& sentence : sentences) {
        std::string error;
        auto speech = SynthesizeSpeech(sentence, error);
        if (!speech) GTEST_SKIP() << error;
        audio.insert(audio.end(), speech->samples.begin(), speech->samples.end());
        // Records, in seconds, where each sentence's speech stops, before the one second of
        // silence added after it. The final hypothesis must fall within that second.
        sentenceEnds.push_back(static_cast<double>(audio.size()) / kSpeechSampleRate);
        audio.insert(audio.end(), kSpeechSampleRate, 0);
    }
    AddRoomNoise(audio);
    PocketSphinxEngine engine;
    std::string error;
    // The vocabulary holds both sentences plus 'town', which is never said, so the recogniser has
    // words available that it must not report.
    ASSERT_TRUE(engine.Prepare(Split(sentences[0] + " " + sentences[1] + " and the town"), error))
        << error;

    std::vector<HeardWords> heard;
    for (size_t start = 0; start < audio.size(); start += kSpeechSampleRate / 10) {
        // The last chunk may be shorter than a full chunk, so the count is clamped to the samples
        // that remain.
        size_t count = std::min<size_t>(kSpeechSampleRate / 10, audio.size() - start);
        for (HeardWords& words : engine.Feed(std::span(audio).subspan(start, count)))
            heard.push_back(std::move(words));
    }

    // first is the index in heard where the current sentence's hypotheses begin.
    size_t first = 0;
    for (size_t sentence = 0; sentence < 2; ++sentence) {
        SCOPED_TRACE(sentences[sentence]);
        // The first final hypothesis at or after first is the one that closes the sentence.
        auto final = std::find_if(heard.begin() + first, heard.end(),
                                  [](const HeardWords& words) { return words.final; });
        ASSERT_NE(final, heard.end());
        EXPECT_EQ(final->words, Split(sentences[sentence]));
        EXPECT_GE(final->endSeconds, sentenceEnds[sentence]);
        EXPECT_LE(final->endSeconds, sentenceEnds[sentence] + 1.0);
        size_t last = static_cast<size_t>(final - heard.begin());
        // last - first >= 2 means at least two partial hypotheses came before the final one, not
        // only the final result.
        EXPECT_GE(last - first, 2u) << "no hypothesis while the sentence was spoken";
        // Within a sentence, end times must strictly increase. A partial hypothesis must differ
        // from the one before it, while a final may repeat the last partial's words.
        for (size_t i = first + 1; i <= last; ++i) {
            EXPECT_GT(heard[i].endSeconds, heard[i - 1].endSeconds);
            if (!heard[i].final) {
                EXPECT_NE(heard[i].words, heard[i - 1].words) << "a hypothesis reported twice";
            }
        }
        first = last + 1;
    }
    // The two sentences' hypotheses must account for everything heard, so nothing was reported
    // during the closing second of silence.
    EXPECT_EQ(first, heard.size()) << "heard something in the closing silence";
}

}  // namespace
