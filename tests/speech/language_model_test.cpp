#include "speech/language_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ngram_model.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using Words = std::vector<std::string>;

// An ARPA model read back, with the back-off rule a decoder applies to it.
struct ArpaModel {
    std::map<int, int> declared;      // order -> count in the \data\ section
    std::map<int, int> listed;        // order -> n-grams listed
    std::map<Words, double> logProb;  // n-gram -> log10 probability
    std::map<Words, double> logBackOff;
    std::set<std::string> vocabulary;  // every unigram but <s>

    double LogProb(const Words& history, const std::string& word) const {
        Words ngram = history;
        ngram.push_back(word);
        if (auto found = logProb.find(ngram); found != logProb.end()) return found->second;
        auto backOff = logBackOff.find(history);
        double weight = backOff != logBackOff.end() ? backOff->second : 0.0;
        return weight + LogProb(Words(history.begin() + 1, history.end()), word);
    }
    double Prob(const Words& history, const std::string& word) const {
        return std::pow(10.0, LogProb(history, word));
    }
};

ArpaModel ReadArpa(const std::string& text) {
    ArpaModel model;
    std::istringstream in(text);
    std::string line;
    int order = 0;
    while (std::getline(in, line)) {
        int n = 0, count = 0;
        if (std::sscanf(line.c_str(), "ngram %d=%d", &n, &count) == 2) {
            model.declared[n] = count;
        } else if (std::sscanf(line.c_str(), "\\%d-grams:", &n) == 1) {
            order = n;
        } else if (order > 0 && !line.empty() && line[0] != '\\') {
            std::istringstream fields(line);
            double logProb = 0;
            fields >> logProb;
            Words ngram(static_cast<size_t>(order));
            for (std::string& word : ngram) fields >> word;
            double backOff = 0;
            if (fields >> backOff) model.logBackOff[ngram] = backOff;
            model.logProb[ngram] = logProb;
            ++model.listed[order];
            if (order == 1 && ngram[0] != "<s>") model.vocabulary.insert(ngram[0]);
        }
    }
    return model;
}

// Every history the model can be asked about: <s> and each word, alone and as seen in pairs.
std::vector<Words> HistoriesOf(const Words& words) {
    Words sequence = {"<s>"};
    sequence.insert(sequence.end(), words.begin(), words.end());
    std::set<Words> histories;
    for (size_t i = 0; i < sequence.size(); ++i) {
        histories.insert({sequence[i]});
        if (i > 0) histories.insert({sequence[i - 1], sequence[i]});
    }
    return {histories.begin(), histories.end()};
}

Words Split(const std::string& text) {
    std::istringstream in(text);
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

const char* const kScripts[] = {
    "we go on",
    "the cat sat on the mat and the dog sat on the cat",
    "a a a",  // one word followed by every word there is: nothing left to back off to
    "hello",
    "to be or not to be that is the question whether tis nobler in the mind to suffer the "
    "slings and arrows of outrageous fortune or to take arms against a sea of troubles",
};

TEST(ArpaTrigramModel, CountsItsNgrams) {
    struct Case {
        const char* words;
        int unigrams, bigrams, trigrams;
    } cases[] = {
        {"we go on", 5, 4, 3},
        {"a a a", 3, 3, 3},  // <s> a, a a, a </s>; <s> a a, a a a, a a </s>
        {"go go stop go go", 4, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        ArpaModel model = ReadArpa(ArpaTrigramModel(Split(c.words)));
        EXPECT_THAT(model.declared, ::testing::ElementsAre(::testing::Pair(1, c.unigrams),
                                                           ::testing::Pair(2, c.bigrams),
                                                           ::testing::Pair(3, c.trigrams)));
        EXPECT_EQ(model.listed, model.declared);
    }
}

TEST(ArpaTrigramModel, EveryHistorySumsToOne) {
    for (const char* script : kScripts) {
        SCOPED_TRACE(script);
        Words words = Split(script);
        ArpaModel model = ReadArpa(ArpaTrigramModel(words));
        for (const Words& history : HistoriesOf(words)) {
            SCOPED_TRACE(history.back());
            double total = 0;
            for (const std::string& word : model.vocabulary) total += model.Prob(history, word);
            EXPECT_NEAR(total, 1.0, 1e-4);
        }
    }
}

// After any two words of the script, what followed them there is the likeliest word, and every
// other word of the script stays possible (a reader skips and repeats).
TEST(ArpaTrigramModel, ExpectsWhatFollowedAndAllowsEveryOtherWord) {
    for (const char* script : kScripts) {
        SCOPED_TRACE(script);
        Words words = Split(script);
        ArpaModel model = ReadArpa(ArpaTrigramModel(words));
        for (size_t i = 2; i < words.size(); ++i) {
            Words history = {words[i - 2], words[i - 1]};
            SCOPED_TRACE(history[0] + " " + history[1]);
            std::string likeliest;
            double best = 0;
            for (const std::string& word : model.vocabulary) {
                double p = model.Prob(history, word);
                EXPECT_GT(p, 0.0) << word;
                if (p > best) best = p, likeliest = word;
            }
            EXPECT_TRUE(model.logProb.count({history[0], history[1], likeliest})) << likeliest;
        }
    }
}

// The decoder's own reader takes the model and gives every trigram the probability the back-off
// rule gives it.
TEST(ArpaTrigramModel, LoadsInTheDecoderWithTheSameProbabilities) {
    Words words = Split(kScripts[4]);
    std::string text = ArpaTrigramModel(words);
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lumacue-lm-test-" + std::to_string(getpid()));
    std::ofstream(path) << text;

    logmath_t* logMath = logmath_init(1.0001, 0, 0);
    ngram_model_t* loaded = ngram_model_read(nullptr, path.c_str(), NGRAM_ARPA, logMath);
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr);
    ngram_model_apply_weights(loaded, 1.0, 1.0);
    ArpaModel model = ReadArpa(text);

    Words sequence = {"<s>"};
    sequence.insert(sequence.end(), words.begin(), words.end());
    int checked = 0;
    for (size_t i = 1; i < sequence.size(); ++i) {
        Words history = {sequence[i - 1]};
        if (i >= 2) history.insert(history.begin(), sequence[i - 2]);
        // The seen continuation and a word that never follows this history.
        for (const std::string& word : {sequence[i], std::string("troubles")}) {
            SCOPED_TRACE(history.back() + " -> " + word);
            int32 score = history.size() == 2
                              ? ngram_score(loaded, word.c_str(), history[1].c_str(),
                                            history[0].c_str(), nullptr)
                              : ngram_score(loaded, word.c_str(), history[0].c_str(), nullptr);
            EXPECT_NEAR(logmath_log_to_log10(logMath, score), model.LogProb(history, word), 1e-3);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2 * static_cast<int>(words.size()));
    ngram_model_free(loaded);
    logmath_free(logMath);
}

}  // namespace
