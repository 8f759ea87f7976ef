#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Numbers as a reader says them, for a recogniser that only knows words. The digits are ASCII;
// anything else in `digits` gives no words.

// CardinalWords()
//   CardinalWords(0) == {"zero"}, CardinalWords(42) == {"forty", "two"},
//   CardinalWords(10000) == {"ten", "thousand"}, CardinalWords(305) == {"three", "hundred", "five"}
std::vector<std::string> CardinalWords(uint64_t number);

// NumberWords()
// A run of digits with optional thousands commas and one decimal point, as read aloud. Four
// digits without a comma from 1100 to 2099 (but not 2000 to 2009) are read as a year; digits after
// a leading zero one by one, a zero as "oh".
//   "42" -> forty two      "1999" -> nineteen ninety nine     "1905" -> nineteen oh five
//   "1900" -> nineteen hundred   "2005" -> two thousand five   "10,000" -> ten thousand
//   "3.5" -> three point five    "007" -> oh oh seven
std::vector<std::string> NumberWords(std::string_view digits);

// OrdinalWords()
// The ordinal of a number written with digits ("21" for "21st").
//   "1" -> first      "21" -> twenty first      "12" -> twelfth      "40" -> fortieth
std::vector<std::string> OrdinalWords(std::string_view digits);
