#include "speech/language_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace {

// The count every seen n-gram gives up to its back-off.
constexpr double kDiscount = 0.5;
// How ARPA text writes a probability of zero.
constexpr double kLogZero = -99.0;
constexpr int kStart = 0;  // <s>
constexpr int kEnd = 1;    // </s>

using Key = uint64_t;
constexpr int kIdBits = 21;

Key KeyOf(int a, int b) {
    return (static_cast<Key>(a) << kIdBits) | static_cast<Key>(b);
}
Key KeyOf(int a, int b, int c) {
    return (KeyOf(a, b) << kIdBits) | static_cast<Key>(c);
}
int LastId(Key key) {
    return static_cast<int>(key & ((Key{1} << kIdBits) - 1));
}
Key History(Key key) {
    return key >> kIdBits;
}
// The bigram a trigram backs off to: its last two words.
Key LastTwo(Key key) {
    return key & ((Key{1} << (2 * kIdBits)) - 1);
}

double Log10(double p) {
    return p > 0 ? std::log10(p) : kLogZero;
}

// The counts of one order: n-gram -> count, and history -> (sum of counts, distinct followers).
struct OrderCounts {
    std::unordered_map<Key, int> ngrams;
    std::unordered_map<Key, std::pair<int, int>> histories;

    void Add(Key ngram) {
        int& count = ngrams[ngram];
        auto& history = histories[History(ngram)];
        ++history.first;
        if (count++ == 0) ++history.second;
    }
    std::vector<Key> Sorted() const {
        std::vector<Key> keys;
        keys.reserve(ngrams.size());
        for (const auto& entry : ngrams) keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

struct Model {
    std::vector<std::string> names;  // by id
    std::vector<int> sequence;       // <s> w1 ... wn </s>
    std::vector<int> unigramCounts;  // by id
    int predicted = 0;               // tokens counted as unigrams (all but <s>)
    OrderCounts bigrams;
    OrderCounts trigrams;
    std::unordered_map<Key, double> bigramProb;
    std::unordered_map<Key, double> bigramBackOff;  // by the bigram as a trigram history
    std::vector<double> unigramProb;
    std::vector<double> unigramBackOff;
};

void Count(const std::vector<std::string>& words, Model& model) {
    std::unordered_map<std::string, int> ids;
    model.names = {"<s>", "</s>"};
    model.sequence.push_back(kStart);
    for (const std::string& word : words) {
        auto [it, added] = ids.emplace(word, static_cast<int>(model.names.size()));
        if (added) model.names.push_back(word);
        model.sequence.push_back(it->second);
    }
    model.sequence.push_back(kEnd);

    model.unigramCounts.assign(model.names.size(), 0);
    const auto& s = model.sequence;
    for (size_t i = 1; i < s.size(); ++i) {
        ++model.unigramCounts[s[i]];
        ++model.predicted;
        model.bigrams.Add(KeyOf(s[i - 1], s[i]));
        if (i >= 2) model.trigrams.Add(KeyOf(s[i - 2], s[i - 1], s[i]));
    }
}

// The discounted probability of a seen n-gram, or the whole count when its history leaves no
// room for a back-off (it is followed by every word there is).
double Discounted(int count, std::pair<int, int> history, bool backOffPossible) {
    double discount = backOffPossible ? kDiscount : 0.0;
    return (count - discount) / history.first;
}

// The back-off weight of a history: the mass the discount freed, spread over the words the
// history was never seen before, in proportion to the shorter history's probabilities.
double BackOff(std::pair<int, int> history, double lowerMassOfSeen) {
    double freed = kDiscount * history.second / history.first;
    return freed / (1.0 - lowerMassOfSeen);
}

// Sums, per history, the lower order's probability of the words seen after it.
template <typename LowerProb>
std::unordered_map<Key, double> LowerMassOfSeen(const OrderCounts& order, LowerProb lowerProb) {
    std::unordered_map<Key, double> mass;
    for (const auto& [ngram, count] : order.ngrams) mass[History(ngram)] += lowerProb(ngram);
    return mass;
}

constexpr double kNoRoom = 1e-9;

void Estimate(Model& model) {
    size_t vocabulary = model.names.size();
    model.unigramProb.assign(vocabulary, 0.0);
    for (size_t id = 1; id < vocabulary; ++id)
        model.unigramProb[id] = static_cast<double>(model.unigramCounts[id]) / model.predicted;

    auto bigramMass =
        LowerMassOfSeen(model.bigrams, [&](Key ngram) { return model.unigramProb[LastId(ngram)]; });
    model.unigramBackOff.assign(vocabulary, 0.0);
    for (const auto& [history, totals] : model.bigrams.histories) {
        bool room = 1.0 - bigramMass[history] > kNoRoom;
        if (room) model.unigramBackOff[history] = BackOff(totals, bigramMass[history]);
    }
    for (const auto& [ngram, count] : model.bigrams.ngrams) {
        Key history = History(ngram);
        bool room = 1.0 - bigramMass[history] > kNoRoom;
        model.bigramProb[ngram] = Discounted(count, model.bigrams.histories[history], room);
    }

    auto trigramMass = LowerMassOfSeen(model.trigrams,
                                       [&](Key ngram) { return model.bigramProb[LastTwo(ngram)]; });
    for (const auto& [history, totals] : model.trigrams.histories) {
        bool room = 1.0 - trigramMass[history] > kNoRoom;
        model.bigramBackOff[history] = room ? BackOff(totals, trigramMass[history]) : 0.0;
    }
}

void AppendNumber(std::string& out, double value) {
    std::array<char, 32> buffer{};
    int length = std::snprintf(buffer.data(), buffer.size(), "%.6f", value);
    out.append(buffer.data(), static_cast<size_t>(length));
}

std::string Write(const Model& model) {
    std::vector<Key> bigrams = model.bigrams.Sorted();
    std::vector<Key> trigrams = model.trigrams.Sorted();
    std::string out = "\\data\\\n";
    out += "ngram 1=" + std::to_string(model.names.size()) + "\n";
    out += "ngram 2=" + std::to_string(bigrams.size()) + "\n";
    out += "ngram 3=" + std::to_string(trigrams.size()) + "\n";

    out += "\n\\1-grams:\n";
    for (size_t id = 0; id < model.names.size(); ++id) {
        AppendNumber(out, id == kStart ? kLogZero : Log10(model.unigramProb[id]));
        out += ' ' + model.names[id];
        if (model.bigrams.histories.count(id)) {
            out += ' ';
            AppendNumber(out, Log10(model.unigramBackOff[id]));
        }
        out += '\n';
    }

    out += "\n\\2-grams:\n";
    for (Key bigram : bigrams) {
        AppendNumber(out, Log10(model.bigramProb.at(bigram)));
        out += ' ' + model.names[History(bigram)] + ' ' + model.names[LastId(bigram)];
        if (auto backOff = model.bigramBackOff.find(bigram); backOff != model.bigramBackOff.end()) {
            out += ' ';
            AppendNumber(out, Log10(backOff->second));
        }
        out += '\n';
    }

    out += "\n\\3-grams:\n";
    for (Key trigram : trigrams) {
        Key history = History(trigram);
        auto totals = model.trigrams.histories.at(history);
        bool room = model.bigramBackOff.at(history) > 0.0;
        AppendNumber(out, Log10(Discounted(model.trigrams.ngrams.at(trigram), totals, room)));
        out += ' ' + model.names[History(history)] + ' ' + model.names[LastId(history)] + ' ' +
               model.names[LastId(trigram)] + '\n';
    }
    out += "\n\\end\\\n";
    return out;
}

}  // namespace

std::string ArpaTrigramModel(const std::vector<std::string>& words) {
    Model model;
    Count(words, model);
    Estimate(model);
    return Write(model);
}
