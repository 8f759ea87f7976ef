#pragma once

#include <string>
#include <string_view>

// CmuPhonesOfEspeak()
// espeak-ng's phoneme names for English (its ASCII mnemonics, '_' between phonemes, ' ' between
// words, stress marks ' and , anywhere) in the CMU phone set the recogniser's acoustic model
// knows. Stress and pause marks are dropped; a name without a CMU counterpart is left out.
// Returns "" when nothing maps.
//   CmuPhonesOfEspeak("b_'V_?_n-") == "B AH T AH N"
//   CmuPhonesOfEspeak("n_'i@3") == "N IY R"
std::string CmuPhonesOfEspeak(std::string_view espeakPhonemes);

// GuessPhones()
// A pronunciation for a word the dictionary lacks, from espeak-ng's English letter-to-sound
// rules (American voice), in CMU phones; "" when espeak-ng gives none (a word of symbols only,
// or its data is not installed). Safe to call from any thread.
//   GuessPhones("lumacue") == "L UW M AH K Y UW"
std::string GuessPhones(const std::string& word);
