/*
 * Turns espeak-ng's English phoneme mnemonics into CMU phones, and uses that to guess how any word
 * is pronounced. GuessPhones takes the lock and makes sure espeak-ng is set up. It then collects
 * the phoneme text of each clause and passes it to CmuPhonesOfEspeak. That function splits the
 * text into names, strips the marks from each and looks it up in one static table. Names the table
 * lacks are skipped, so the result can be empty.
 */
#include "speech/letter_to_sound.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>
#include <unordered_map>

namespace {

// espeak-ng's English phonemes (en and en-us) and the CMU phones a dictionary would give them.
// Syllabic consonants become a schwa and the consonant, as the CMU dictionary writes them.
const std::unordered_map<std::string_view, std::string_view>& CmuOfEspeak() {
    // Keys are espeak-ng names after the marks are stripped. A value may hold two phones separated
    // by a space; it is appended as it stands.
    static const std::unordered_map<std::string_view, std::string_view> table = {
        // consonants
        {"p", "P"},
        {"b", "B"},
        {"t", "T"},
        {"d", "D"},
        {"k", "K"},
        {"g", "G"},
        {"f", "F"},
        {"v", "V"},
        {"T", "TH"},
        {"D", "DH"},
        {"s", "S"},
        {"z", "Z"},
        {"S", "SH"},
        {"Z", "ZH"},
        {"h", "HH"},
        {"m", "M"},
        {"n", "N"},
        {"N", "NG"},
        {"l", "L"},
        {"r", "R"},
        {"w", "W"},
        {"j", "Y"},
        {"tS", "CH"},
        {"dZ", "JH"},
        {"t#", "T"},
        {"d#", "D"},
        {"?", "T"},
        {"x", "K"},
        {"r-", "R"},
        {"l/", "L"},
        {"n-", "AH N"},
        {"m-", "AH M"},
        {"w#", "W"},
        {"C", "HH"},
        // vowels and diphthongs
        {"a", "AE"},
        {"aa", "AE"},
        {"a#", "AH"},
        {"A:", "AA"},
        {"A", "AA"},
        {"A@", "AA R"},
        {"0", "AA"},
        {"O:", "AO"},
        {"O", "AO"},
        {"O@", "AO R"},
        {"o@", "AO R"},
        {"aI", "AY"},
        {"aI@", "AY ER"},
        {"aI3", "AY ER"},
        {"aU", "AW"},
        {"aU@", "AW ER"},
        {"E", "EH"},
        {"e", "EH"},
        {"e@", "EH R"},
        {"eI", "EY"},
        {"@", "AH"},
        {"@2", "AH"},
        {"@5", "AH"},
        {"@L", "AH L"},
        {"3:", "ER"},
        {"3", "ER"},
        {"I", "IH"},
        {"I#", "IH"},
        {"I2", "IH"},
        {"i:", "IY"},
        {"i", "IY"},
        {"i@", "IY R"},
        {"i@3", "IY R"},
        {"oU", "OW"},
        {"o", "OW"},
        {"OI", "OY"},
        {"U", "UH"},
        {"u:", "UW"},
        {"u", "UW"},
        {"U@", "UH R"},
        {"V", "AH"},
        {"y", "UW"}};
    return table;
}

bool IsMark(char c) {
    return c == '\'' || c == ',' || c == '%' || c == '=' || c == ';';
}

// Marks can sit anywhere in a name, so they are removed before the lookup: "'i@3" becomes "i@3"
// and appends "IY R". Phones are joined by single spaces, with no space before the first.
void AppendPhoneme(std::string_view name, std::string& phones) {
    std::string stripped;
    for (char c : name)
        if (!IsMark(c)) stripped += c;
    auto found = CmuOfEspeak().find(stripped);
    if (found == CmuOfEspeak().end()) return;
    if (!phones.empty()) phones += ' ';
    phones += found->second;
}

// espeak-ng keeps its state in globals: one caller at a time, initialised once.
std::mutex& EspeakMutex() {
    static std::mutex mutex;
    return mutex;
}

// Setup runs once per process and its result is kept. A failed start is never retried, and every
// later GuessPhones returns "" at once.
bool EspeakReady() {
    static const bool ready = [] {
        int rate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        return rate > 0 && espeak_SetVoiceByName("en-us") == EE_OK;
    }();
    return ready;
}

// ASCII phoneme names with '_' between them (bits 8-23 of the mode: the separator).
constexpr int kSeparatedMnemonics = '_' << 8;

}  // namespace

std::string CmuPhonesOfEspeak(std::string_view espeakPhonemes) {
    std::string phones;
    size_t start = 0;
    // The <= lets through the piece after the last separator. Empty pieces between adjacent
    // separators find no entry and add nothing: "b_'V" gives "b" and "'V", so "B AH".
    while (start <= espeakPhonemes.size()) {
        size_t end = espeakPhonemes.find_first_of("_ \n", start);
        if (end == std::string_view::npos) end = espeakPhonemes.size();
        AppendPhoneme(espeakPhonemes.substr(start, end - start), phones);
        start = end + 1;
    }
    return phones;
}

std::string GuessPhones(const std::string& word) {
    std::lock_guard lock(EspeakMutex());
    if (!EspeakReady()) return {};
    std::string mnemonics;
    const void* text = word.c_str();
    // espeak_TextToPhonemes moves text past each clause it converts and sets it to null after the
    // last one. The added space keeps one clause's last phoneme apart from the next clause's
    // first.
    while (text != nullptr) {
        const char* clause = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, kSeparatedMnemonics);
        if (clause == nullptr) break;
        mnemonics += clause;
        mnemonics += ' ';
    }
    return CmuPhonesOfEspeak(mnemonics);
}
