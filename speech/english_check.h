#pragma once

#include <string>
#include <unordered_set>
#include <vector>

// LooksEnglish()
// Whether a script's spoken words (lower case, in order, repeats kept) read as English, judged by
// count: at least half of them are words the pronouncing dictionary lists (`listed`), and in a
// script long enough to tell, at least one in eight is one of the commonest English words. The
// dictionary alone is not enough: it lists many German and French words as names ("und", "die",
// "soir"), but those languages rarely use "the", "and" or "of".
//   "good evening and welcome to the show ..."  ->  true
//   "guten abend und herzlich willkommen ..."   ->  false (few common English words)
//   "добрый вечер ..."                          ->  false (the dictionary lists none)
bool LooksEnglish(const std::vector<std::string>& spokenWords,
                  const std::unordered_set<std::string>& listed);
