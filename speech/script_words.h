#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a script as a reader says them, for a recogniser to expect and an aligner to
// follow. A script word is what stands between blanks and has a letter, digit or spoken symbol
// in it; it gives one or more spoken words (lower case, numbers and symbols spelled out), all of
// which carry its index:
//   "We sold 42 cars." -> we(0) sold(1) forty(2) two(2) cars(3)
//   "Rock & roll"      -> rock(0) and(1) roll(2)
//   "well-known"       -> well(0) known(0)
// Cues in square brackets ("[PAUSE]", "[A12]", "[CUT TO CAMERA 2]") are not read: they give no
// script word at all. A '[' without a ']' later in its paragraph is plain punctuation.

// SpokenWord
// One word the reader says, as the engine is told it (lower case, numbers spelled out:
// "42" gives "forty" and "two", both with the same scriptWord).
struct SpokenWord {
    std::string text;
    int64_t scriptWord = 0;  // index of the script word it comes from
    bool filler = false;     // "the", "a", "and", ... weigh half when matching

    bool operator==(const SpokenWord&) const = default;
};

// ScriptWordPlace
// Where a script word begins in the text: its paragraph (the text's line, 0-based) and the
// offset in that paragraph in UTF-16 code units, as the presentation's laid-out lines and the
// editor's text blocks count.
struct ScriptWordPlace {
    int64_t paragraph = 0;
    int64_t offset = 0;

    bool operator==(const ScriptWordPlace&) const = default;
};

struct ScriptWords {
    std::vector<SpokenWord> spoken;
    std::vector<ScriptWordPlace> places;  // one per script word, by index
};

// ScriptWordsOf()
// The spoken words of a UTF-8 text whose paragraphs are separated by '\n' (a '\r' before it is
// ignored), with the place of each script word. Stray bytes that are no UTF-8 are punctuation.
ScriptWords ScriptWordsOf(std::string_view utf8Text);

// SpokenWordsOf()
// The words of a plain text as a reader says them; cues in square brackets ("[PAUSE]", "[A12]")
// are not read and give no spoken word.
std::vector<SpokenWord> SpokenWordsOf(std::string_view utf8Text);

// IsFillerWord()
// Short function words a recogniser confuses easily and a reader drops or adds freely.
//   IsFillerWord("the") && IsFillerWord("and") && !IsFillerWord("weather")
bool IsFillerWord(std::string_view spokenWord);

// SpokenTexts()
// The spoken words of one script word (its text between blanks).
//   SpokenTexts("50%") == {"fifty", "percent"}, SpokenTexts("$1") == {"one", "dollar"},
//   SpokenTexts("21st,") == {"twenty", "first"}, SpokenTexts("Don’t") == {"don't"}
std::vector<std::string> SpokenTexts(std::string_view scriptWord);
