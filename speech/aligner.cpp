#include "speech/aligner.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::size_t kHeardWords = 10;  // the last words heard that are matched
// The last words heard that the whole script is searched with: more than are matched nearby, so
// that a phrase the script says more than once is told apart by the words before it.
constexpr std::size_t kSearchWords = 24;
constexpr int64_t kWindowBehind = 30;
constexpr int64_t kWindowAhead = 150;

// Scores of one step of a match: a heard word that matches a script word gains its weight (a
// near miss less); one that matches nothing, a script word passed over, and a heard word left
// over after the match's end (the match is going stale) all cost.
constexpr double kNearMissShare = 0.6;
constexpr double kFillerWeight = 0.5;
constexpr double kMismatchCost = 0.6;
constexpr double kGapCost = 0.5;
constexpr double kStaleCost = 0.5;
// Of two equal matches the nearer wins, and one ahead before one behind.
constexpr double kAheadCost = 0.01;
constexpr double kBehindCost = 0.03;

// The distances and the evidence they need.
constexpr int64_t kNoMoveBehind = -2;  // a revised hypothesis, not a reader going back
constexpr int64_t kNearMove = 8;
constexpr int64_t kMiddleMove = 40;
constexpr int kNearMatches = 2;
constexpr int kMiddleContent = 3;
constexpr int kFarContent = 4;
constexpr int64_t kSamePlace = 3;  // a far move seen again this close counts as confirmed
// The whole script's place: this many matching content words at its end, and a score this much
// above the best place elsewhere (a phrase the script says twice is no evidence).
constexpr int kSearchContent = 5;
constexpr double kSearchMargin = 1.5;
constexpr int64_t kElsewhere = 10;

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// 1 for the same word, a share of it for a near miss of a longer word ("colour", "color"),
// 0 for another word.
double Similarity(std::string_view heard, std::string_view script) {
    if (heard == script) return 1;
    if (heard.size() < 4 || script.size() < 4) return 0;
    const std::size_t allowed = std::max<std::size_t>(1, std::max(heard.size(), script.size()) / 4);
    return EditDistance(heard, script) <= allowed ? kNearMissShare : 0;
}

}  // namespace

Aligner::Aligner(std::vector<SpokenWord> script) : m_script(std::move(script)) {
    std::unordered_map<std::string_view, int32_t> ids;
    m_wordIds.reserve(m_script.size());
    for (const SpokenWord& word : m_script) {
        const auto [found, added] = ids.try_emplace(word.text, int32_t(m_vocabulary.size()));
        if (added) m_vocabulary.push_back(word.text);
        m_wordIds.push_back(found->second);
    }
}

std::optional<int64_t> Aligner::Tracked() const {
    if (m_current < 0) return std::nullopt;
    return m_script[static_cast<std::size_t>(m_current)].scriptWord;
}

void Aligner::Restart(int64_t scriptWord) {
    m_history.clear();
    m_skipWords = m_lastHypothesisWords;
    m_pendingFar.reset();
    m_pendingSearch.reset();
    m_unsureSince.reset();
    m_matching = false;
    if (m_script.empty()) return;
    const auto found = std::lower_bound(
        m_script.begin(), m_script.end(), scriptWord,
        [](const SpokenWord& word, int64_t index) { return word.scriptWord < index; });
    m_current = found == m_script.end() ? static_cast<int64_t>(m_script.size()) - 1
                                        : found - m_script.begin();
}

std::optional<int64_t> Aligner::Hear(const HeardWords& heard) {
    const std::vector<std::string> recent = RecentWords(heard, kHeardWords);
    const std::vector<std::string> searched = RecentWords(heard, kSearchWords);
    Remember(heard);
    const auto scriptSize = static_cast<int64_t>(m_script.size());
    const int64_t first = std::max<int64_t>(0, m_current - kWindowBehind);
    const int64_t last = std::min(scriptSize - 1, std::max<int64_t>(m_current, 0) + kWindowAhead);
    std::vector<Candidate> candidates = Candidates(recent, first, last);
    const auto rank = [&](const Candidate& c) {
        const int64_t distance = DistanceTo(c);
        return c.score - kStaleCost * c.staleWords -
               (distance >= 0 ? kAheadCost * static_cast<double>(distance)
                              : kBehindCost * static_cast<double>(-distance));
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return rank(a) > rank(b); });

    const Candidate* chosen = nullptr;
    std::optional<int64_t> seenFar;
    if (!candidates.empty()) {
        const Candidate& best = candidates.front();
        const int64_t distance = DistanceTo(best);
        const bool far = distance > kMiddleMove || distance < kNoMoveBehind;
        const bool confirmed =
            m_pendingFar && std::llabs(best.spoken - *m_pendingFar) <= kSamePlace;
        if (far && best.content >= kFarContent) seenFar = best.spoken;
        if (Allows(best, confirmed)) chosen = &best;
    }
    for (const Candidate& candidate : candidates) {
        if (chosen) break;
        const int64_t distance = DistanceTo(candidate);
        if (distance >= kNoMoveBehind && distance <= kNearMove && Allows(candidate, false)) {
            chosen = &candidate;
        }
    }
    m_pendingFar = seenFar;
    m_matching = chosen && chosen->staleWords <= 1;
    if (chosen) {
        const int64_t distance = DistanceTo(*chosen);
        if (distance >= 0 || distance < kNoMoveBehind) m_current = chosen->spoken;
        if (distance < kNoMoveBehind || distance > kMiddleMove) m_pendingFar.reset();
    }
    // A few words matched nearby may be a phrase the script says more than once: only a long
    // match is sure evidence of the place.
    const bool sure = m_matching && chosen->content >= kSearchContent;
    NoteMatch(sure, heard.endSeconds);
    if (sure || !m_unsureSince || heard.endSeconds - *m_unsureSince < kSearchAfterSeconds) {
        m_pendingSearch.reset();
        return Tracked();
    }
    const std::optional<int64_t> found = Search(searched);
    if (found && m_pendingSearch && std::llabs(*found - *m_pendingSearch) <= kSamePlace) {
        m_current = *found;
        m_matching = true;
        m_pendingFar.reset();
        m_pendingSearch.reset();
        m_unsureSince.reset();
        return Tracked();
    }
    m_pendingSearch = found;
    return Tracked();
}

void Aligner::NoteMatch(bool sure, double seconds) {
    if (sure) {
        m_unsureSince.reset();
    } else if (!m_unsureSince) {
        m_unsureSince = seconds;
    }
}

std::optional<int64_t> Aligner::Search(const std::vector<std::string>& heard) const {
    if (m_script.empty()) return std::nullopt;
    const std::vector<Candidate> candidates =
        Candidates(heard, 0, static_cast<int64_t>(m_script.size()) - 1);
    // Words heard after a match's end (the reader has gone on elsewhere) count against it.
    const auto worth = [](const Candidate& c) { return c.score - kStaleCost * c.staleWords; };
    const Candidate* best = nullptr;
    for (const Candidate& candidate : candidates) {
        if (candidate.staleWords <= 1 && (!best || worth(candidate) > worth(*best))) {
            best = &candidate;
        }
    }
    if (!best || best->content < kSearchContent) return std::nullopt;
    for (const Candidate& candidate : candidates) {
        if (std::llabs(candidate.spoken - best->spoken) <= kElsewhere) continue;
        if (worth(candidate) > worth(*best) - kSearchMargin) return std::nullopt;
    }
    return best->spoken;
}

std::vector<std::string> Aligner::RecentWords(const HeardWords& heard, std::size_t most) const {
    std::vector<std::string> words = m_history;
    const std::size_t skip = std::min(m_skipWords, heard.words.size());
    words.insert(words.end(), heard.words.begin() + static_cast<std::ptrdiff_t>(skip),
                 heard.words.end());
    if (words.size() > most) {
        words.erase(words.begin(), words.end() - static_cast<std::ptrdiff_t>(most));
    }
    return words;
}

void Aligner::Remember(const HeardWords& heard) {
    if (!heard.final) {
        m_lastHypothesisWords = heard.words.size();
        return;
    }
    m_history = RecentWords(heard, kSearchWords);
    m_skipWords = 0;
    m_lastHypothesisWords = 0;
}

// A local alignment of the heard words against the script from `first` to `last` (spoken
// indices): every place where a heard word matches a script word ends a candidate, scored by the
// best match leading up to it.
std::vector<Aligner::Candidate> Aligner::Candidates(const std::vector<std::string>& heard,
                                                    int64_t first, int64_t last) const {
    std::vector<Candidate> candidates;
    if (heard.empty() || m_script.empty() || last < first) return candidates;
    const auto width = static_cast<std::size_t>(last - first + 1);

    struct Cell {
        double score = 0;
        int content = 0;
        int matches = 0;
        double newWeight = 0;
    };
    // Each heard word is compared with each word the script uses once, not at every place.
    const std::size_t distinct = m_vocabulary.size();
    std::vector<double> similarities(heard.size() * distinct, -1);
    const auto similarity = [&](std::size_t heardWord, int32_t id) {
        double& known = similarities[heardWord * distinct + std::size_t(id)];
        if (known < 0) known = Similarity(heard[heardWord], m_vocabulary[std::size_t(id)]);
        return known;
    };
    std::vector<Cell> above(width + 1), row(width + 1);
    for (std::size_t i = 1; i <= heard.size(); ++i) {
        row[0] = {};
        for (std::size_t j = 1; j <= width; ++j) {
            const std::size_t at = static_cast<std::size_t>(first) + j - 1;
            const SpokenWord& word = m_script[at];
            const double similar = similarity(i - 1, m_wordIds[at]);
            Cell cell;  // an empty match: nothing before it counts
            const Cell& diagonal = above[j - 1];
            if (similar > 0) {
                const double weight = word.filler ? kFillerWeight : 1.0;
                const int64_t spoken = first + static_cast<int64_t>(j) - 1;
                cell = {diagonal.score + similar * weight, diagonal.content + (word.filler ? 0 : 1),
                        diagonal.matches + 1,
                        diagonal.newWeight + (spoken > m_current ? weight : 0)};
                candidates.push_back({spoken, cell.score, cell.content, cell.matches,
                                      cell.newWeight, static_cast<int>(heard.size() - i)});
            } else if (diagonal.score - kMismatchCost > cell.score) {
                cell = diagonal;
                cell.score -= kMismatchCost;
            }
            if (above[j].score - kGapCost > cell.score) {
                cell = above[j];
                cell.score -= kGapCost;
            }
            if (row[j - 1].score - kGapCost > cell.score) {
                // Script words passed over: what matched before them is no evidence for a
                // place after them (a reader who skipped a paragraph, or an ad-lib that hits a
                // word further on, must show it there).
                cell = {row[j - 1].score - kGapCost, 0, 0, 0};
            }
            row[j] = cell;
        }
        std::swap(above, row);
    }
    return candidates;
}

bool Aligner::Allows(const Candidate& candidate, bool confirmed) const {
    const int64_t distance = DistanceTo(candidate);
    if (distance >= kNoMoveBehind && distance <= kNearMove) {
        const bool enough = candidate.matches >= kNearMatches && candidate.content >= 1;
        return enough && (distance <= 0 || candidate.newWeight >= 1);
    }
    if (distance > kNearMove && distance <= kMiddleMove) return candidate.content >= kMiddleContent;
    return candidate.content >= kFarContent && confirmed;
}

int64_t Aligner::DistanceTo(const Candidate& candidate) const {
    const int64_t from =
        m_current < 0 ? -1 : m_script[static_cast<std::size_t>(m_current)].scriptWord;
    return m_script[static_cast<std::size_t>(candidate.spoken)].scriptWord - from;
}
