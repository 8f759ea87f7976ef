/*
 * Tests the steps that give each script word its phones. DictionaryFor reads a
 * pronouncing-dictionary stream, keeps only the requested words and falls back to a guess function
 * for words it lacks. PocketSphinxDictionaryText writes the result back in the dictionary's line
 * format. CmuPhonesOfEspeak maps espeak phoneme strings onto the acoustic model's phones.
 * GuessPhones produces phones for words that no dictionary holds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "speech/letter_to_sound.h"
#include "speech/pocketsphinx_engine.h"
#include "speech/pronunciation_dictionary.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

// The phones the English acoustic model knows.
const std::set<std::string> kCmuPhones = {
    "AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
    "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
    "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

// Splits a phone string on whitespace so each phone can be checked against kCmuPhones.
std::vector<std::string> PhonesOf(const std::string& phones) {
    std::istringstream in(phones);
    std::vector<std::string> list;
    for (std::string phone; in >> phone;) list.push_back(phone);
    return list;
}

// Alternative pronunciations carry a (2) suffix on the word. 'reader' and 'thee' share letters or
// phones with requested words, so the tests can check that only exact words are matched.
const char kDictionary[] =
    "read R EH D\n"
    "read(2) R IY D\n"
    "reader R IY D ER\n"
    "the DH AH\n"
    "the(2) DH IY\n"
    "thee DH IY\n";

// The guess function passed to DictionaryFor: it returns phones for 'lumacue' and an empty string,
// meaning no pronunciation, for anything else.
std::string KnowsOnlyLumacue(const std::string& word) {
    return word == "lumacue" ? "L UW M AH K Y UW" : "";
}

// Results follow the order in which words were requested ('the' before 'read'), not the
// dictionary's order, and every alternative pronunciation of a word is kept.
TEST(DictionaryFor, KeepsEveryPronunciationOfTheWordsAskedForAndNoOthers) {
    std::istringstream dictionary(kDictionary);
    ScriptDictionary found = DictionaryFor({"the", "read"}, dictionary, KnowsOnlyLumacue);
    EXPECT_THAT(found.pronunciations, ElementsAre(Field(&Pronunciation::phones, "DH AH"),
                                                  Field(&Pronunciation::phones, "DH IY"),
                                                  Field(&Pronunciation::phones, "R EH D"),
                                                  Field(&Pronunciation::phones, "R IY D")));
    EXPECT_THAT(found.unpronounceable, IsEmpty());
    EXPECT_EQ(PocketSphinxDictionaryText(found),
              "the DH AH\nthe(2) DH IY\nread R EH D\nread(2) R IY D\n");
}

// 'lumacue' is missing from the dictionary and gets the guesser's phones. The other two missing
// words get an empty guess and are reported as unpronounceable, in request order. listed holds
// only 'reader', the one word found in the dictionary itself.
TEST(DictionaryFor, GuessesWordsItLacksAndReportsThoseWithNone) {
    std::istringstream dictionary(kDictionary);
    ScriptDictionary found =
        DictionaryFor({"lumacue", "reader", "\u266a", "zzgx"}, dictionary, KnowsOnlyLumacue);
    EXPECT_EQ(PocketSphinxDictionaryText(found), "lumacue L UW M AH K Y UW\nreader R IY D ER\n");
    EXPECT_THAT(found.unpronounceable, ElementsAre("\u266a", "zzgx"));
    EXPECT_THAT(found.listed, ElementsAre("reader")) << "a guessed word is not the dictionary's";
}

TEST(DictionaryFor, ReadsTheInstalledPronouncingDictionary) {
    // Reads the dictionary file installed with the English model. The assertion names the missing
    // package instead of letting the test fail on an empty stream.
    std::ifstream dictionary(DefaultEnglishModelDir() + "/cmudict-en-us.dict");
    ASSERT_TRUE(dictionary) << "the English speech model (pocketsphinx-en-us) is not installed";
    ScriptDictionary found = DictionaryFor({"read", "teleprompter"}, dictionary, KnowsOnlyLumacue);
    EXPECT_THAT(found.pronunciations,
                ElementsAre(Field(&Pronunciation::phones, "R EH D"),
                            Field(&Pronunciation::phones, "R IY D"),
                            Field(&Pronunciation::phones, "T EH L AH P R AA M P T ER")));
}

// Underscores separate phones and a space separates words. The marks ' , ; and empty names between
// separators produce nothing, and each espeak variant in the cases maps to a single model phone.
TEST(CmuPhonesOfEspeak, MapsEspeaksEnglishPhonemes) {
    struct Case {
        const char* espeak;
        const char* cmu;
    } cases[] = {
        {"b_'V_?_n-", "B AH T AH N"},        // button: glottal stop, syllabic n
        {"n_'i@3", "N IY R"},                // near
        {"b_'0_t#_@L", "B AA T AH L"},       // bottle: flap, syllabic l
        {"tS_'3:_tS", "CH ER CH"},           // church
        {"a#_b_'aU_t", "AH B AW T"},         // about
        {"f_'aI3", "F AY ER"},               // fire
        {",oU_k_'eI", "OW K EY"},            // ok
        {"T_'I_N D_'@2", "TH IH NG DH AH"},  // two words
        {"__'a_n_d", "AE N D"},              // empty names between separators
        {"", ""},
        {"'_;_,", ""},  // marks only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.espeak);
        EXPECT_EQ(CmuPhonesOfEspeak(c.espeak), c.cmu);
    }
}

// Each made-up word must get at least three phones, start with the expected consonant, and use
// only phones in kCmuPhones.
TEST(GuessPhones, GivesMadeUpWordsPhonesOfTheAcousticModel) {
    struct Case {
        const char* word;
        const char* firstPhone;
    } cases[] = {{"lumacue", "L"}, {"kubernetes", "K"}, {"zorbleflax", "Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::vector<std::string> phones = PhonesOf(GuessPhones(c.word));
        ASSERT_GE(phones.size(), 3u);
        EXPECT_EQ(phones.front(), c.firstPhone);
        for (const std::string& phone : phones) EXPECT_TRUE(kCmuPhones.count(phone)) << phone;
    }
}

// These symbols must get an empty string, which DictionaryFor treats as no pronunciation.
TEST(GuessPhones, GivesNoneForSymbolsNobodySays) {
    for (const char* word : {"\u266a", "\u2014", "\u00b7"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(GuessPhones(word), "");
    }
}

}  // namespace
