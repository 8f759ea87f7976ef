#pragma once

#include <string>
#include <vector>

// ArpaTrigramModel()
// A trigram language model of one word sequence (the words of a script in reading order), as the
// ARPA text a recogniser loads. <s> starts and </s> ends the sequence. Every n-gram seen gives
// half a count (absolute discounting) to the shorter history it backs off to, so a reader who
// starts an utterance mid-script, skips or repeats still has every word of the script open to
// them; the back-off weights make each history's probabilities sum to one.
//   ArpaTrigramModel({"we", "go", "on"}) has 4 unigrams (<s> with no probability, we, go, on,
//   </s>: 5 lines), 4 bigrams (<s> we, we go, go on, on </s>) and 3 trigrams.
std::string ArpaTrigramModel(const std::vector<std::string>& words);
