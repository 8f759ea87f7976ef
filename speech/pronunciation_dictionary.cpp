/*
 * Builds the pronunciation list for a script and writes it in the recogniser's dictionary format.
 * LookUp reads a CMU-style stream once and gathers every listed pronunciation for each wanted
 * word, matching entries by their headword so "read(2)" counts for "read". DictionaryFor asks the
 * guesser only for words that got nothing, and sorts each word into listed or unpronounceable.
 * PocketSphinxDictionaryText numbers repeated words afresh, so it relies on a word's
 * pronunciations staying next to each other, as DictionaryFor appends them.
 */
#include "speech/pronunciation_dictionary.h"

#include <unordered_map>

namespace {

// "read(2)" -> "read"; a word without an alternate number is left as it is.
std::string_view Headword(std::string_view entry) {
    size_t open = entry.find('(');
    // A '(' at the start, or a name with no closing ')', keeps the whole entry, so "(x" and "(x)"
    // stay as they are.
    if (open == std::string_view::npos || open == 0 || entry.back() != ')') return entry;
    return entry.substr(0, open);
}

// Every pronunciation the dictionary gives each wanted word, by the word's place in `words`.
std::vector<std::vector<std::string>> LookUp(const std::vector<std::string>& words,
                                             std::istream& dictionary) {
    // Keys view the strings in `words`. For a repeated word only its first place is kept, so later
    // copies find nothing listed and go to the guesser.
    std::unordered_map<std::string_view, size_t> wanted;
    for (size_t i = 0; i < words.size(); ++i) wanted.emplace(words[i], i);
    std::vector<std::vector<std::string>> found(words.size());
    std::string line;
    while (std::getline(dictionary, line)) {
        size_t space = line.find_first_of(" \t");
        if (space == std::string::npos) continue;
        auto entry = wanted.find(Headword(std::string_view(line).substr(0, space)));
        if (entry == wanted.end()) continue;
        size_t phones = line.find_first_not_of(" \t", space);
        // The phones run from the first non-blank character after the headword to the last one
        // that is not a blank or a '\r', so CRLF files give clean phones.
        size_t last = line.find_last_not_of(" \t\r");
        if (phones == std::string::npos) continue;
        found[entry->second].push_back(line.substr(phones, last + 1 - phones));
    }
    return found;
}

}  // namespace

ScriptDictionary DictionaryFor(const std::vector<std::string>& words, std::istream& dictionary,
                               const PhoneGuesser& guess) {
    std::vector<std::vector<std::string>> found = LookUp(words, dictionary);
    ScriptDictionary result;
    for (size_t i = 0; i < words.size(); ++i) {
        // A word counts as listed only for real dictionary entries, never for a guess.
        if (!found[i].empty()) result.listed.push_back(words[i]);
        if (found[i].empty()) {
            std::string guessed = guess(words[i]);
            if (guessed.empty()) {
                result.unpronounceable.push_back(words[i]);
                continue;
            }
            found[i].push_back(std::move(guessed));
        }
        for (std::string& phones : found[i])
            result.pronunciations.push_back({words[i], std::move(phones)});
    }
    return result;
}

std::string PocketSphinxDictionaryText(const ScriptDictionary& dictionary) {
    std::string text;
    const std::string* previous = nullptr;
    int alternate = 1;
    for (const Pronunciation& pronunciation : dictionary.pronunciations) {
        // The count restarts at 1 whenever the word changes: "read", "read", "red" give read,
        // read(2), red.
        alternate = previous && *previous == pronunciation.word ? alternate + 1 : 1;
        previous = &pronunciation.word;
        text += pronunciation.word;
        if (alternate > 1) text += '(' + std::to_string(alternate) + ')';
        text += ' ' + pronunciation.phones + '\n';
    }
    return text;
}
