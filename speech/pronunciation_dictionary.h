#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

// One way to say a word: the word and its phones, "HH AH L OW".
struct Pronunciation {
    std::string word;
    std::string phones;
};

// The pronunciations of a script's words: every one the dictionary lists for a word (alternates
// kept), a guessed one for a word it lacks, and the words that got none.
struct ScriptDictionary {
    std::vector<Pronunciation> pronunciations;  // a word's alternates follow each other
    std::vector<std::string> unpronounceable;   // in the order given
    std::vector<std::string> listed;            // words the dictionary gives, in the order given
};

// Phones for a word the dictionary lacks; "" when none can be made.
using PhoneGuesser = std::function<std::string(const std::string& word)>;

// DictionaryFor()
// The pronunciations of `words` (distinct, lower case) from a CMU-style dictionary ("word PH PH",
// alternates as "word(2) PH PH"), read once from start to end; words it lacks are given
// `guess`'s phones, and words with none are listed as unpronounceable.
//   words {"read", "lumacue", "♪"}, dictionary "read R EH D\nread(2) R IY D\n", a guesser that
//   knows only "lumacue"  ->  read: "R EH D" and "R IY D"; lumacue: guessed; unpronounceable {"♪"}
ScriptDictionary DictionaryFor(const std::vector<std::string>& words, std::istream& dictionary,
                               const PhoneGuesser& guess);

// PocketSphinxDictionaryText()
// The pronunciations as the recogniser's dictionary file has them: a line each, the second and
// later of a word numbered "word(2)".
std::string PocketSphinxDictionaryText(const ScriptDictionary& dictionary);
