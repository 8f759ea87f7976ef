#include "speech/english_check.h"

#include <array>
#include <string_view>

namespace {

// Below this many words a script is judged by the dictionary alone: a short English script
// ("Hello everyone, welcome!") may well have no common word at all.
constexpr std::size_t kWordsToJudgeCommonWords = 20;

// The commonest words of English prose; in English they make up a third or more of the words, in
// German, French or Spanish a few in a hundred at most.
constexpr std::array<std::string_view, 60> kCommonEnglishWords = {
    "the", "of",    "and",   "to",   "a",    "in",    "is",  "it",    "you",  "that",
    "he",  "was",   "for",   "on",   "are",  "with",  "as",  "i",     "his",  "they",
    "be",  "at",    "one",   "have", "this", "from",  "or",  "had",   "by",   "not",
    "but", "what",  "we",    "can",  "an",   "your",  "all", "were",  "when", "there",
    "she", "which", "their", "if",   "will", "would", "do",  "about", "how",  "my",
    "our", "been",  "has",   "more", "who",  "them",  "so",  "no",    "me",   "us",
};

bool IsCommonEnglishWord(std::string_view word) {
    for (std::string_view common : kCommonEnglishWords)
        if (word == common) return true;
    return false;
}

}  // namespace

bool LooksEnglish(const std::vector<std::string>& spokenWords,
                  const std::unordered_set<std::string>& listed) {
    std::size_t inDictionary = 0;
    std::size_t common = 0;
    for (const std::string& word : spokenWords) {
        inDictionary += listed.count(word);
        common += IsCommonEnglishWord(word) ? 1 : 0;
    }
    if (inDictionary * 2 < spokenWords.size()) return false;
    return spokenWords.size() < kWordsToJudgeCommonWords || common * 8 >= spokenWords.size();
}
