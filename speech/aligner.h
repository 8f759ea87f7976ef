#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "speech/script_words.h"
#include "speech/speech_engine.h"

// Aligner
// Follows a reader through a script from what a recogniser hears, knowing nothing of the
// recogniser. The last words heard (across utterances) are matched, allowing for words the
// recogniser dropped, added or misheard, against a window of the script around the tracked word
// (30 words behind, 150 ahead); filler words weigh half. The farther a move would go, the more
// evidence it needs:
//   up to 8 words on        2 matching words, one a content word, and at least a content word
//                           (or two fillers) after the tracked word
//   up to 40 words on       3 matching content words
//   farther, or back        4 matching content words, at the same place in two hypotheses in a row
// so a reader who ad-libs is not chased through the script, while one who skips a paragraph is
// found again within a few words. A move back of a word or two (a hypothesis revised) is no move.
// A reader who has talked for kSearchAfterSeconds without a sure match nearby (kSearchContent
// content words) is looked for in the whole script (a skip of pages, a jump back): the place is
// taken when the last words heard match it with as many, clearly better than anywhere else, at
// the same place in two hypotheses in a row.
class Aligner {
public:
    static constexpr double kSearchAfterSeconds = 2;

    explicit Aligner(std::vector<SpokenWord> script);
    // Takes the engine's next hypothesis; returns the script word tracked after it (nullopt while
    // nothing has matched yet). Moves only as far as the evidence allows.
    std::optional<int64_t> Hear(const HeardWords& heard);
    std::optional<int64_t> Tracked() const;
    // Where a presenter or operator took over: matching goes on from this script word, and what
    // was heard before no longer counts.
    void Restart(int64_t scriptWord);
    // Whether the newest words of the last hypothesis matched the script where the reader was
    // followed to: false while the reader says things the script does not hold.
    bool Matching() const { return m_matching; }

private:
    struct Candidate {
        int64_t spoken = -1;  // index into the script's spoken words where the match ends
        double score = 0;
        int content = 0;       // matching content words
        int matches = 0;       // matching words
        double newWeight = 0;  // weight of the matching words after the tracked one
        int staleWords = 0;    // heard words after the match's end
    };

    // The last `most` words heard, this hypothesis's included.
    std::vector<std::string> RecentWords(const HeardWords& heard, std::size_t most) const;
    void Remember(const HeardWords& heard);
    std::vector<Candidate> Candidates(const std::vector<std::string>& heard, int64_t first,
                                      int64_t last) const;
    // The place the whole script gives for the words heard, when the evidence is strong.
    std::optional<int64_t> Search(const std::vector<std::string>& heard) const;
    void NoteMatch(bool sure, double seconds);
    bool Allows(const Candidate& candidate, bool confirmed) const;
    int64_t DistanceTo(const Candidate& candidate) const;

    std::vector<SpokenWord> m_script;
    std::vector<std::string> m_vocabulary;  // the script's distinct words
    std::vector<int32_t> m_wordIds;         // of each spoken word, in m_vocabulary
    int64_t m_current = -1;  // spoken index of the tracked word; -1 before the first match
    std::vector<std::string> m_history;  // last words of finished utterances
    std::size_t m_skipWords = 0;         // words of the current utterance heard before a restart
    std::size_t m_lastHypothesisWords = 0;
    std::optional<int64_t> m_pendingFar;     // a far move seen in the last hypothesis, to confirm
    std::optional<int64_t> m_pendingSearch;  // the whole script's place last time, to confirm
    std::optional<double> m_unsureSince;  // audio time of the first hypothesis without a sure match
    bool m_matching = false;
};
