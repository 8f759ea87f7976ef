#include "speech/aligner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Five paragraphs; the second is longer than 60 words, for a reader who skips it. "Thank you for
// joining us tonight" stands in the first and the fourth.
constexpr const char* kScript =
    "Good evening and welcome to the harbour report. Thank you for joining us tonight. The "
    "fishing fleet returned early this morning after storms battered the northern coast, and "
    "the captains say the season has been the hardest in 1999 or since.\n"
    "Along the quay, merchants counted barrels of herring while engineers inspected the damaged "
    "breakwater. Repairs will cost roughly 42 million, according to the council, which meets on "
    "Thursday to decide whether the old lighthouse should be rebuilt or replaced by an automatic "
    "beacon. Several families living near the cliffs were moved inland as a precaution, and "
    "volunteers handed out blankets and soup in the village hall.\n"
    "Meanwhile the ferry timetable changes next week: crossings to the islands leave at dawn and "
    "return before dusk, weather permitting.\n"
    "Thank you for joining us tonight. Our correspondent spoke with a lifeboat crew who rescued "
    "two sailors from a drifting yacht, guided only by a flare and the beam of a handheld torch.\n"
    "Tomorrow brings calmer seas, bright sunshine and a gentle westerly breeze across every "
    "bay. That is all from the harbour; goodnight.";

struct Heard {
    int64_t truth = 0;  // the script word the reader has just said
    std::optional<int64_t> tracked;
    bool matching = false;
};

// A recogniser's view of a reader: the words of an utterance come one hypothesis at a time, the
// last one final.
class Listener {
public:
    explicit Listener(Aligner& aligner) : m_aligner(aligner) {}

    // Says `words`; `truths` are the script words the reader is at after each of them.
    std::vector<Heard> Say(const std::vector<std::string>& words,
                           const std::vector<int64_t>& truths) {
        std::vector<Heard> result;
        HeardWords hypothesis;
        for (std::size_t i = 0; i < words.size(); ++i) {
            hypothesis.words.push_back(words[i]);
            hypothesis.final = i + 1 == words.size();
            m_seconds += 0.35;
            hypothesis.endSeconds = m_seconds;
            const std::optional<int64_t> tracked = m_aligner.Hear(hypothesis);
            result.push_back({truths[i], tracked, m_aligner.Matching()});
        }
        return result;
    }

    std::vector<Heard> SayUnscripted(const std::vector<std::string>& words, int64_t truth) {
        return Say(words, std::vector<int64_t>(words.size(), truth));
    }

private:
    Aligner& m_aligner;
    double m_seconds = 0;
};

class AlignerTest : public ::testing::Test {
protected:
    AlignerTest() : m_spoken(SpokenWordsOf(kScript)), m_aligner(m_spoken), m_listener(m_aligner) {}

    // The first spoken word of a script word.
    std::size_t SpokenIndexOf(int64_t scriptWord) const {
        const auto found = std::find_if(m_spoken.begin(), m_spoken.end(), [&](const SpokenWord& w) {
            return w.scriptWord == scriptWord;
        });
        return static_cast<std::size_t>(found - m_spoken.begin());
    }

    // Reads the script words first..last (inclusive) in utterances of `utterance` spoken words,
    // changing each word with `change` (which may return "" to drop it).
    template <typename Change>
    std::vector<Heard> Read(int64_t first, int64_t last, Change change, std::size_t utterance = 8) {
        std::vector<Heard> result;
        std::vector<std::string> words;
        std::vector<int64_t> truths;
        const auto flush = [&] {
            if (words.empty()) return;
            const std::vector<Heard> heard = m_listener.Say(words, truths);
            result.insert(result.end(), heard.begin(), heard.end());
            words.clear();
            truths.clear();
        };
        for (std::size_t i = SpokenIndexOf(first);
             i < m_spoken.size() && m_spoken[i].scriptWord <= last; ++i) {
            std::string word = change(i, m_spoken[i].text);
            if (!word.empty()) {
                words.push_back(std::move(word));
                truths.push_back(m_spoken[i].scriptWord);
            }
            if (words.size() == utterance) flush();
        }
        flush();
        return result;
    }

    std::vector<Heard> Read(int64_t first, int64_t last) {
        return Read(first, last, [](std::size_t, const std::string& word) { return word; });
    }

    int64_t LastScriptWord() const { return m_spoken.back().scriptWord; }

    // The first script word of the paragraph that begins with `text`.
    int64_t ParagraphStart(const char* text) const {
        const ScriptWords words = ScriptWordsOf(kScript);
        const std::string_view script(kScript);
        const std::size_t at = script.find(text);
        const auto paragraph = std::count(script.begin(), script.begin() + at, '\n');
        for (std::size_t i = 0; i < words.places.size(); ++i) {
            if (words.places[i].paragraph == paragraph) return static_cast<int64_t>(i);
        }
        return -1;
    }

    std::vector<SpokenWord> m_spoken;
    Aligner m_aligner;
    Listener m_listener;
};

// How far behind (positive) or ahead (negative) of the reader the tracked word is.
int64_t LagOf(const Heard& heard) {
    return heard.tracked ? heard.truth - *heard.tracked : heard.truth + 1;
}

TEST_F(AlignerTest, NothingIsTrackedBeforeAnythingMatches) {
    EXPECT_EQ(m_aligner.Tracked(), std::nullopt);
    EXPECT_EQ(m_aligner.Hear({{"good"}, false, 0.3}), std::nullopt);
    EXPECT_EQ(m_aligner.Hear({{"purple", "elephants", "dance"}, true, 1.2}), std::nullopt);
    EXPECT_FALSE(m_aligner.Matching());
    EXPECT_EQ(m_aligner.Hear({{}, true, 2.0}), std::nullopt);
}

// A reader read clean, or through a recogniser that mishears, drops or adds words now and then:
// the tracked word stays close behind and never runs ahead, and ends on the last word.
TEST_F(AlignerTest, FollowsReadingThroughRecognitionErrors) {
    struct Case {
        const char* name;
        std::string (*change)(std::size_t, const std::string&);
        std::size_t utterance;
        int64_t mostBehind;
    } cases[] = {
        {"clean", [](std::size_t, const std::string& w) { return w; }, 8, 1},
        {"long utterances", [](std::size_t, const std::string& w) { return w; }, 40, 1},
        {"every seventh misheard",
         [](std::size_t i, const std::string& w) {
             return i % 7 == 3 ? std::string("crumble") : w;
         },
         8, 3},
        {"every ninth dropped",
         [](std::size_t i, const std::string& w) { return i % 9 == 4 ? std::string() : w; }, 8, 3},
        {"every sixth doubled by a stray word",
         [](std::size_t i, const std::string& w) { return i % 6 == 2 ? w + " uh" : w; }, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aligner aligner(m_spoken);
        Listener listener(aligner);
        std::vector<std::string> words;
        std::vector<int64_t> truths;
        std::vector<Heard> heard;
        for (std::size_t i = 0; i < m_spoken.size(); ++i) {
            const std::string changed = c.change(i, m_spoken[i].text);
            std::size_t start = 0;
            while (start < changed.size()) {  // "word uh" is two heard words
                const std::size_t end = std::min(changed.find(' ', start), changed.size());
                words.push_back(changed.substr(start, end - start));
                truths.push_back(m_spoken[i].scriptWord);
                start = end + 1;
            }
            if (words.size() >= c.utterance || i + 1 == m_spoken.size()) {
                const std::vector<Heard> said = listener.Say(words, truths);
                heard.insert(heard.end(), said.begin(), said.end());
                words.clear();
                truths.clear();
            }
        }
        int64_t mostBehind = 0;
        for (std::size_t i = 2; i < heard.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "heard word " << i);
            EXPECT_GE(LagOf(heard[i]), 0);
            mostBehind = std::max(mostBehind, LagOf(heard[i]));
        }
        EXPECT_LE(mostBehind, c.mostBehind);
        EXPECT_EQ(aligner.Tracked(), LastScriptWord());
    }
}

TEST_F(AlignerTest, NumbersAreFollowedAsSpoken) {
    // "... the hardest in 1999 or since." read up to "since"
    const int64_t since = ParagraphStart("Along") - 1;
    Read(0, since);
    EXPECT_EQ(m_aligner.Tracked(), since);
    // "42 million" and on: the two words of "42" belong to one script word
    const std::vector<Heard> heard = Read(since + 1, since + 25);
    EXPECT_EQ(heard.back().tracked, since + 25);
}

// Silence gives no hypotheses; noise gives empty ones or repeats the last: none of them moves.
TEST_F(AlignerTest, HoldsWhenNothingNewIsHeard) {
    Read(0, 30);
    ASSERT_EQ(m_aligner.Tracked(), 30);
    for (int i = 0; i < 50; ++i) {
        m_aligner.Hear({{}, i % 2 == 1, 20.0 + i});
        EXPECT_EQ(m_aligner.Tracked(), 30);
    }
    const std::vector<std::string> last = {m_spoken[SpokenIndexOf(29)].text,
                                           m_spoken[SpokenIndexOf(30)].text};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m_aligner.Hear({last, true, 80.0 + i}), 30);
}

// An ad-lib, even one that uses words of the script further on, moves nothing; the reader is
// found again when the script goes on.
TEST_F(AlignerTest, AnAdLibMovesNothingForward) {
    const int64_t at = ParagraphStart("Along") + 10;  // "...inspected the damaged breakwater."
    Read(0, at);
    ASSERT_EQ(m_aligner.Tracked(), at);
    const struct {
        const char* name;
        std::vector<std::string> words;
    } adLibs[] = {
        {"own words",
         {"i", "remember", "when", "we", "used", "to", "sail", "out", "every", "summer", "with",
          "my", "grandfather"}},
        {"words from further on",
         {"the", "council", "and", "the", "lighthouse", "well", "we", "will", "see", "about", "the",
          "ferry", "and", "the", "islands"}},
        {"two words in a row from further on",
         {"you", "know", "the", "old", "lighthouse", "matters", "to", "people"}},
    };
    for (const auto& adLib : adLibs) {
        SCOPED_TRACE(adLib.name);
        const std::vector<Heard> heard = m_listener.SayUnscripted(adLib.words, at);
        for (const Heard& h : heard) EXPECT_EQ(h.tracked, at);
        EXPECT_FALSE(m_aligner.Matching());
    }
    const std::vector<Heard> resumed = Read(at + 1, at + 12);
    EXPECT_EQ(resumed.back().tracked, at + 12);
    EXPECT_TRUE(m_aligner.Matching());
}

TEST_F(AlignerTest, CatchesUpAfterASkippedParagraph) {
    const int64_t skipped = ParagraphStart("Along");
    const int64_t resumed = ParagraphStart("Meanwhile");
    ASSERT_GT(resumed - skipped, 60);
    Read(0, skipped - 1);
    ASSERT_EQ(m_aligner.Tracked(), skipped - 1);
    const std::vector<Heard> heard = Read(resumed, resumed + 20);
    std::size_t caughtUp = heard.size();
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "heard word " << i);
        // Before it catches up it holds where it was; it never lands anywhere in between.
        if (heard[i].tracked != skipped - 1) {
            EXPECT_LE(std::llabs(LagOf(heard[i])), 1)
                << *heard[i].tracked << " " << heard[i].truth << " " << skipped << " " << resumed;
            caughtUp = std::min(caughtUp, i);
        }
    }
    EXPECT_LE(caughtUp, 7u) << "caught up after " << caughtUp << " heard words";
    EXPECT_EQ(heard.back().tracked, resumed + 20);
}

// One hypothesis that matches far ahead may be a fluke the recogniser revises at once; the
// same place in the next one is not.
TEST_F(AlignerTest, AFarMoveWaitsForASecondHypothesis) {
    Read(0, 20);
    ASSERT_EQ(m_aligner.Tracked(), 20);
    const int64_t far = ParagraphStart("Tomorrow");
    const std::vector<std::string> words = {"tomorrow", "brings", "calmer", "seas", "bright"};
    EXPECT_EQ(m_aligner.Hear({words, false, 30.0}), 20);
    EXPECT_EQ(m_aligner.Hear({{"to", "marrow", "brink"}, false, 30.5}), 20);
    EXPECT_EQ(m_aligner.Hear({words, false, 31.0}), 20);
    EXPECT_EQ(m_aligner.Hear({words, true, 31.5}), far + 4);
}

TEST_F(AlignerTest, CuesThatAreNotReadDoNotStallIt) {
    const std::vector<SpokenWord> script = SpokenWordsOf(
        "[A1] Good evening. [PAUSE] The fleet is home. [CLICK] [SLIDE 4] Storms battered the "
        "coast. [B2] Repairs begin on Thursday.");
    Aligner aligner(script);
    Listener listener(aligner);
    std::vector<std::string> words;
    std::vector<int64_t> truths;
    for (const SpokenWord& word : script) {
        words.push_back(word.text);
        truths.push_back(word.scriptWord);
    }
    const std::vector<Heard> heard = listener.Say(words, truths);
    for (std::size_t i = 2; i < heard.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "heard word " << i);
        EXPECT_LE(LagOf(heard[i]), 1);
    }
    EXPECT_EQ(aligner.Tracked(), script.back().scriptWord);
}

// "Thank you for joining us tonight" stands twice: read the first time it is followed there,
// not at the second; read the second time, there.
TEST_F(AlignerTest, ARepeatedSentenceIsFollowedWhereItIsRead) {
    const int64_t firstThanks = 8;
    ASSERT_EQ(m_spoken[SpokenIndexOf(firstThanks)].text, "thank");
    const int64_t secondThanks = ParagraphStart("Thank you for joining us tonight. Our");
    Read(0, firstThanks + 5);
    EXPECT_EQ(m_aligner.Tracked(), firstThanks + 5);
    Read(firstThanks + 6, secondThanks + 5);
    EXPECT_EQ(m_aligner.Tracked(), secondThanks + 5);
}

// A reader who goes back to say a sentence again is followed back, or held; never sent ahead.
TEST_F(AlignerTest, AReaderWhoGoesBackIsFollowedBackOrHeld) {
    const int64_t start = ParagraphStart("Along");
    Read(0, start + 40);
    ASSERT_EQ(m_aligner.Tracked(), start + 40);
    const std::vector<Heard> again = Read(start + 12, start + 24);
    for (const Heard& h : again) {
        ASSERT_TRUE(h.tracked);
        EXPECT_TRUE(*h.tracked == start + 40 || (*h.tracked >= start + 12 && *h.tracked <= h.truth))
            << "tracked " << *h.tracked << " while the reader is at " << h.truth;
    }
    EXPECT_EQ(again.back().tracked, start + 24);
}

TEST_F(AlignerTest, RestartFollowsOnFromWhereTheOperatorLeftIt) {
    Read(0, 20);
    ASSERT_EQ(m_aligner.Tracked(), 20);
    const int64_t handOver = ParagraphStart("Tomorrow");
    m_aligner.Restart(handOver);
    EXPECT_EQ(m_aligner.Tracked(), handOver);
    // Two words on from the new place are enough, as after any near move.
    const std::vector<Heard> heard = Read(handOver, handOver + 3);
    EXPECT_EQ(heard.back().tracked, handOver + 3);
    EXPECT_TRUE(m_aligner.Matching());

    // Words heard before the restart in the same utterance no longer count.
    Aligner aligner(m_spoken);
    std::vector<std::string> words = {"good", "evening", "and", "welcome"};
    aligner.Hear({words, false, 1.0});
    aligner.Restart(30);
    for (const char* word : {"to", "the", "harbour", "report"}) {
        words.push_back(word);
        EXPECT_EQ(aligner.Hear({words, false, 2.0}), 30);
    }
    aligner.Restart(LastScriptWord() + 100);
    EXPECT_EQ(aligner.Tracked(), LastScriptWord());
}

TEST(Aligner, AnEmptyScriptTracksNothing) {
    Aligner aligner({});
    EXPECT_EQ(aligner.Hear({{"hello", "there"}, true, 1.0}), std::nullopt);
    aligner.Restart(3);
    EXPECT_EQ(aligner.Tracked(), std::nullopt);
}

}  // namespace
