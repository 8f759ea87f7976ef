#pragma once

#include <chrono>

#include "script/string_list.h"

// What both benchmarks share: the clock they time with and the scripts they time.

using BenchClock = std::chrono::steady_clock;

// Milliseconds from `start` to now, with fractions.
double MillisecondsSince(BenchClock::time_point start);

// GenerateRunSection()
// A run section of `wordCount` words of the usual lengths (one of them non-ASCII), picked by a
// fixed pseudo-random sequence so every run of a benchmark times the same script. Each run
// record holds `wordsPerRun` words in one of a few colours and styles; a line break follows
// every eleventh word, as a speaker would break the lines.
StringList GenerateRunSection(int wordCount, int wordsPerRun);
