/*
 * Tests SpokenWordsOf and ScriptWordsOf, which turn script text into the lower-case words a reader
 * says. Each SpokenWord carries its text, the index of the script word it came from, and whether
 * it is a filler. ScriptWordsOf also gives each script word a place, as a paragraph and a UTF-16
 * offset. Numbers and symbols are spelled out, punctuation splits words or vanishes, and bracketed
 * cues produce nothing.
 */
#include "speech/script_words.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

Words TextsOf(const std::vector<SpokenWord>& spoken) {
    Words texts;
    for (const SpokenWord& word : spoken) texts.push_back(word.text);
    return texts;
}

// scriptWord numbers the words of the written script, so several spoken words can share one index.
std::vector<int64_t> ScriptIndicesOf(const std::vector<SpokenWord>& spoken) {
    std::vector<int64_t> indices;
    for (const SpokenWord& word : spoken) indices.push_back(word.scriptWord);
    return indices;
}

// Curly apostrophes inside a word become straight ones. Quotes, dashes, slashes, hyphens and the
// ellipsis character split words or disappear. Accented capitals are lowered as well, so 'ÉCOLE'
// becomes 'école'.
TEST(SpokenWords, TextIsSaidInLowerCaseWithoutPunctuation) {
    struct Case {
        const char* text;
        Words expected;
    } cases[] = {
        {"Good evening, and welcome!", {"good", "evening", "and", "welcome"}},
        {"\"Quoted,\" she said... (softly)", {"quoted", "she", "said", "softly"}},
        {"Don’t stop — it's fine", {"don't", "stop", "it's", "fine"}},
        {"‘Single quotes’ and 'plain ones'", {"single", "quotes", "and", "plain", "ones"}},
        {"well-known and/or new", {"well", "known", "and", "or", "new"}},
        {"wait…what", {"wait", "what"}},
        {"ÉCOLE Über café", {"école", "über", "café"}},
        {"   \t  ", {}},
        {"-- ... !!", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextsOf(SpokenWordsOf(c.text)), c.expected);
    }
}

// A currency symbol is said after its number and agrees with it, so $1 is 'one dollar' and $5 is
// 'five dollars'. '21st' becomes an ordinal. A unit stuck to a number is split off but kept as
// written, so '5kg' gives 'kg'.
TEST(SpokenWords, NumbersAndSymbolsAreSpelledOut) {
    struct Case {
        const char* text;
        Words expected;
    } cases[] = {
        {"42", {"forty", "two"}},
        {"In 1999.", {"in", "nineteen", "ninety", "nine"}},
        {"3.5 metres", {"three", "point", "five", "metres"}},
        {"50% off", {"fifty", "percent", "off"}},
        {"Rock & roll", {"rock", "and", "roll"}},
        {"R&D", {"r", "and", "d"}},
        {"$5 or $1", {"five", "dollars", "or", "one", "dollar"}},
        {"£20", {"twenty", "pounds"}},
        {"the 21st century", {"the", "twenty", "first", "century"}},
        {"10,000 people", {"ten", "thousand", "people"}},
        {"5kg", {"five", "kg"}},
        {"2+2=4", {"two", "plus", "two", "equals", "four"}},
        {"#1", {"number", "one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextsOf(SpokenWordsOf(c.text)), c.expected);
    }
}

TEST(SpokenWords, EverySpokenWordKnowsItsScriptWord) {
    const std::vector<SpokenWord> spoken = SpokenWordsOf("We sold 42 cars — well-known ones.");
    EXPECT_THAT(TextsOf(spoken),
                ElementsAre("we", "sold", "forty", "two", "cars", "well", "known", "ones"));
    // '42' gives two spoken words from script word 2, and 'well-known' gives two from script word
    // 4. The dash is not a script word, so 'ones' is script word 5.
    EXPECT_THAT(ScriptIndicesOf(spoken), ElementsAre(0, 1, 2, 2, 3, 4, 4, 5));
}

// A cue is a bracket pair closed on the same line, and it splits any words it touches. A bracket
// left unclosed, or closed only on a later line, is ordinary text and its words are read.
TEST(SpokenWords, BracketedCuesAreNotRead) {
    struct Case {
        const char* text;
        Words expected;
    } cases[] = {
        {"[A12] Weather now", {"weather", "now"}},
        {"Thank you. [PAUSE] Next,", {"thank", "you", "next"}},
        {"[CUT TO CAMERA 2] Back here", {"back", "here"}},
        {"word[CLICK]word", {"word", "word"}},
        {"[PAUSE][CLICK]", {}},
        {"an open [bracket stays", {"an", "open", "bracket", "stays"}},
        {"[not closed\nhere] either", {"not", "closed", "here", "either"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextsOf(SpokenWordsOf(c.text)), c.expected);
    }
    // A cue is no script word: the words around it are neighbours.
    EXPECT_THAT(ScriptIndicesOf(SpokenWordsOf("one [PAUSE] two")), ElementsAre(0, 1));
}

TEST(SpokenWords, FillersAreMarked) {
    const std::vector<SpokenWord> spoken = SpokenWordsOf("The weather and the sea");
    std::vector<bool> fillers;
    for (const SpokenWord& word : spoken) fillers.push_back(word.filler);
    // 'the' and 'and' are marked as fillers; 'weather' and 'sea' are not.
    EXPECT_THAT(fillers, ElementsAre(true, false, true, true, false));
}

// Places count paragraphs by line and offsets in UTF-16 code units, so that the presentation's
// laid-out lines and the editor's blocks find the same word.
TEST(ScriptWordPlaces, WordsKnowTheirParagraphAndOffset) {
    // '\r\n' ends paragraph 0 and the blank line is paragraph 1. The cue '[A1]' gets no place. The
    // word starting with the four-byte character begins at offset 7, although only 'x' is spoken.
    // That character counts as two UTF-16 units, which puts 'fin' at offset 12.
    const ScriptWords words = ScriptWordsOf("Hello world\r\n\n[A1] é 😀x  fin\n  — last");
    EXPECT_THAT(words.places,
                ElementsAre(ScriptWordPlace{0, 0}, ScriptWordPlace{0, 6}, ScriptWordPlace{2, 5},
                            ScriptWordPlace{2, 7}, ScriptWordPlace{2, 12}, ScriptWordPlace{3, 4}));
    EXPECT_THAT(TextsOf(words.spoken), ElementsAre("hello", "world", "é", "x", "fin", "last"));
}

TEST(ScriptWordPlaces, StrayBytesAreNoWordsAndCrashNothing) {
    // Stray bytes form no word. Each still counts as one offset unit, which puts 'cd' at offset 5.
    const ScriptWords words = ScriptWordsOf("ab\xFF\xC3 cd \xE2\x82 \xF0\x9F");
    EXPECT_THAT(TextsOf(words.spoken), ElementsAre("ab", "cd"));
    EXPECT_THAT(words.places, ElementsAre(ScriptWordPlace{0, 0}, ScriptWordPlace{0, 5}));
}

}  // namespace
