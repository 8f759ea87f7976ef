/*
 * Turns UTF-8 script text into the words a reader says and records where each script word begins.
 * ScriptWordWalker splits the text into paragraphs at '\n', decodes characters, drops bracketed
 * cues and cuts tokens at blanks, dashes and ellipses. Each token goes to a fresh
 * SpokenTextReader, which reads digits, currency amounts, letters and spoken symbols into
 * lower-case words. A token that yields no words takes no index and no place, so script word
 * indices count only tokens that say something. Offsets are counted in UTF-16 units over every
 * character, cues and blanks included.
 */
#include "speech/script_words.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "speech/number_words.h"

namespace {

struct CodePoint {
    // The default is U+FFFD, one byte long, so `return {}` marks a single bad byte and lets the
    // caller step one byte on.
    char32_t value = 0xFFFD;
    std::size_t length = 1;  // bytes
};

// The character at `pos`; a byte that begins no well-formed sequence is U+FFFD, one byte long.
CodePoint DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // Leads 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form,
    // and leads above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {};
    }
    // A sequence cut short by the end of the text counts as one bad lead byte, and the bytes after
    // it are decoded on their own.
    if (pos + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    // A three-byte form under U+0800 or a four-byte form under U+10000 is overlong: E0 80 80
    // decodes to 0 and is rejected. Surrogate values are rejected too.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return {};
    return {value, length};
}

// Encodes a valid scalar value back to UTF-8, using the same byte-count thresholds that DecodeAt
// checks.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x3000;
}

// Dashes and the ellipsis stand between words as a blank does: "yes—no", "wait…what".
bool IsWordBreak(char32_t c) {
    return IsBlank(c) || c == 0x2013 || c == 0x2014 || c == 0x2026;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsApostrophe(char32_t c) {
    return c == '\'' || c == 0x2019 || c == 0x2018;
}

// Letters of any script; the Latin-1 signs, punctuation, arrows, shapes and emoji are not.
bool IsLetter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // Above ASCII, every character outside the ranges excluded here counts as a letter, so an
    // unlisted sign above U+00BF is read into a word.
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || c == 0xFFFD) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    if (c >= 0xE000 && c <= 0xF8FF) return false;    // private use
    if (c >= 0xFE00 && c <= 0xFE0F) return false;    // variation selectors
    if (c >= 0x1F000 && c <= 0x1FAFF) return false;  // emoji and other pictographs
    return true;
}

// Only ASCII capitals and the Latin-1 capitals U+00C0 to U+00DE are shifted, for example U+00C9 to
// U+00E9; the multiplication sign U+00D7 sits in that range and is skipped. Every other script is
// left as it is.
char32_t LowerCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

// Symbols a reader says as a word of their own: "rock & roll", "50%", "@home".
const char* SymbolWord(char32_t c) {
    switch (c) {
        case '&':
            return "and";
        case '%':
            return "percent";
        case '+':
            return "plus";
        case '=':
            return "equals";
        case '@':
            return "at";
        case '#':
            return "number";
        default:
            return nullptr;
    }
}

// Currency signs read after the amount: "$5" -> five dollars, "$1" -> one dollar.
struct Currency {
    char32_t sign;
    const char* one;
    const char* many;
};
// Only these four signs are read as currency, and only when a digit follows them directly.
constexpr std::array<Currency, 4> kCurrencies = {{{'$', "dollar", "dollars"},
                                                  {0xA3, "pound", "pounds"},
                                                  {0x20AC, "euro", "euros"},
                                                  {0xA5, "yen", "yen"}}};

const Currency* CurrencyOf(char32_t c) {
    for (const Currency& currency : kCurrencies) {
        if (currency.sign == c) return &currency;
    }
    return nullptr;
}

// Bad bytes become U+FFFD, which is neither a letter nor a symbol word, so Read skips them as
// punctuation.
std::vector<char32_t> CodePointsOf(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint c = DecodeAt(text, pos);
        points.push_back(c.value);
        pos += c.length;
    }
    return points;
}

bool IsOrdinalSuffix(const std::string& letters) {
    return letters == "st" || letters == "nd" || letters == "rd" || letters == "th";
}

// Reads one script word's characters, piece by piece, into spoken words.
class SpokenTextReader {
public:
    explicit SpokenTextReader(std::vector<char32_t> points) : m_points(std::move(points)) {}

    // Checks run in this order: a digit starts a number; a currency sign counts only before a
    // digit; a letter starts a word; anything else is a symbol word or is skipped. So "$" alone
    // says nothing, and "5$" reads the number with no currency word.
    std::vector<std::string> Read() {
        while (m_pos < m_points.size()) {
            const char32_t c = m_points[m_pos];
            if (IsDigit(c)) {
                ReadNumber(nullptr);
            } else if (const Currency* currency = CurrencyOf(c);
                       currency && m_pos + 1 < m_points.size() && IsDigit(m_points[m_pos + 1])) {
                ++m_pos;
                ReadNumber(currency);
            } else if (IsLetter(c)) {
                AddWord(ReadLetters());
            } else {
                if (const char* word = SymbolWord(c)) m_words.emplace_back(word);
                ++m_pos;
            }
        }
        // The words are moved out, so each reader is meant for one Read.
        return std::move(m_words);
    }

private:
    // Past the end it gives 0, which is no letter, digit or apostrophe, so every look-ahead fails
    // at the end.
    char32_t At(std::size_t pos) const { return pos < m_points.size() ? m_points[pos] : 0; }

    // Letters with apostrophes inside them: "don't", "o'clock"; a closing quote is no part.
    std::string ReadLetters() {
        std::string word;
        while (m_pos < m_points.size()) {
            const char32_t c = m_points[m_pos];
            if (IsLetter(c)) {
                AppendUtf8(LowerCase(c), word);
            } else if (IsApostrophe(c) && IsLetter(At(m_pos + 1)) && !word.empty()) {
                word += '\'';
            } else {
                break;
            }
            ++m_pos;
        }
        return word;
    }

    // Digits with thousands commas and a decimal point inside: "10,000", "3.5"; then an
    // ordinal suffix ("21st") or a percent sign may follow.
    void ReadNumber(const Currency* currency) {
        std::string digits;
        while (m_pos < m_points.size()) {
            const char32_t c = m_points[m_pos];
            // A comma may repeat but only one point is taken, and each needs a digit before and
            // after it. "3.5.1" reads "3.5"; Read then skips the second point and reads "1" as a
            // new number. In "10,000." the final point is not kept.
            const bool inside = (c == ',' || c == '.') && IsDigit(At(m_pos + 1)) &&
                                !digits.empty() &&
                                (c == ',' || digits.find('.') == std::string::npos);
            if (!IsDigit(c) && !inside) break;
            digits += static_cast<char>(c);
            ++m_pos;
        }
        const std::size_t afterDigits = m_pos;
        if (IsLetter(At(m_pos))) {
            std::string suffix = ReadLetters();
            // ReadLetters has already lower-cased the suffix, so "21ST" also reads as an ordinal.
            // A number with a comma or point, such as "1,000th", is read as a plain number and the
            // suffix as a word.
            if (IsOrdinalSuffix(suffix) && digits.find_first_of(",.") == std::string::npos) {
                for (std::string& word : OrdinalWords(digits)) AddWord(std::move(word));
                return;
            }
            // Rewinding lets Read take up the letters again as a separate word.
            m_pos = afterDigits;  // "5kg": the letters are a word of their own
        }
        for (std::string& word : NumberWords(digits)) AddWord(std::move(word));
        // Only digits that are exactly "1" take the singular, so "$1.00" says dollars. A percent
        // sign after the number is read later by Read as a symbol word.
        if (currency) AddWord(digits == "1" ? currency->one : currency->many);
    }

    void AddWord(std::string word) {
        // Empty strings are dropped, so the list holds only words that are spoken.
        if (!word.empty()) m_words.push_back(std::move(word));
    }

    std::vector<char32_t> m_points;
    std::size_t m_pos = 0;
    std::vector<std::string> m_words;
};

int64_t Utf16Length(char32_t c) {
    // Code points above the Basic Multilingual Plane take a surrogate pair in UTF-16.
    return c >= 0x10000 ? 2 : 1;
}

// Walks a text paragraph by paragraph and hands each script word (its bytes between blanks,
// cues taken out) with its place to the words it fills.
class ScriptWordWalker {
public:
    explicit ScriptWordWalker(ScriptWords& words) : m_words(words) {}

    void Walk(std::string_view text) {
        int64_t paragraph = 0;
        std::size_t start = 0;
        // Using `<=` makes an empty text one empty paragraph and gives a trailing '\n' its own
        // empty last paragraph. Paragraph numbers therefore match the text's lines even when lines
        // hold no words.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            WalkParagraph(line, paragraph);
            ++paragraph;
            start = end + 1;
        }
    }

private:
    void WalkParagraph(std::string_view line, int64_t paragraph) {
        int64_t offset = 0;
        // Tokens never run across paragraphs, because WalkParagraph also ends the token when a
        // line ends.
        m_token.clear();
        for (std::size_t pos = 0; pos < line.size();) {
            const CodePoint c = DecodeAt(line, pos);
            // A '[' with a ']' later on its line ends the current token, and everything through
            // the ']' is skipped, so "a[PAUSE]b" gives two script words. A '[' with no ']' falls
            // through as an ordinary token character, and Read then skips it.
            if (c.value == '[') {
                if (const std::size_t close = line.find(']', pos);
                    close != std::string_view::npos) {
                    EndToken(paragraph);
                    // The skipped characters still add to the UTF-16 offset. The loop stops just
                    // past ']', because a UTF-8 continuation byte never equals that ASCII byte.
                    for (; pos <= close; pos += DecodeAt(line, pos).length) {
                        offset += Utf16Length(DecodeAt(line, pos).value);
                    }
                    continue;
                }
            }
            if (IsWordBreak(c.value)) {
                EndToken(paragraph);
            } else {
                // The place is taken from the token's first character, so leading punctuation such
                // as a quote is counted in the word's span.
                if (m_token.empty()) m_tokenOffset = offset;
                m_token.push_back(c.value);
            }
            offset += Utf16Length(c.value);
            pos += c.length;
        }
        EndToken(paragraph);
    }

    void EndToken(int64_t paragraph) {
        if (m_token.empty()) return;
        const std::vector<std::string> texts = SpokenTextReader(std::move(m_token)).Read();
        m_token.clear();
        // A token of punctuation alone, such as "—" or "…", gives no words, so it uses up no
        // index.
        if (texts.empty()) return;
        // The index is the number of places so far, so places[index] is the place of this script
        // word and its spoken words share it.
        const auto index = static_cast<int64_t>(m_words.places.size());
        m_words.places.push_back({paragraph, m_tokenOffset});
        for (const std::string& text : texts) {
            m_words.spoken.push_back({text, index, IsFillerWord(text)});
        }
    }

    ScriptWords& m_words;
    std::vector<char32_t> m_token;
    int64_t m_tokenOffset = 0;
};

}  // namespace

bool IsFillerWord(std::string_view spokenWord) {
    static constexpr std::string_view kFillers[] = {
        "a",   "an",   "the",  "and",  "or",    "but",  "of",   "to",  "in",   "on",
        "at",  "for",  "with", "by",   "from",  "as",   "is",   "are", "was",  "were",
        "be",  "been", "it",   "its",  "it's",  "that", "this", "i",   "you",  "he",
        "she", "we",   "they", "me",   "my",    "our",  "your", "his", "her",  "their",
        "so",  "if",   "not",  "no",   "do",    "have", "has",  "had", "will", "would",
        "can", "just", "then", "than", "there", "uh",   "um",   "oh",  "up",   "out"};
    // The match is exact and case-sensitive; spoken words are already lower case.
    return std::find(std::begin(kFillers), std::end(kFillers), spokenWord) != std::end(kFillers);
}

std::vector<std::string> SpokenTexts(std::string_view scriptWord) {
    // The whole string is one token here: brackets are not treated as cues, so "[PAUSE]" reads as
    // "pause", and blanks inside are skipped like any other symbol.
    return SpokenTextReader(CodePointsOf(scriptWord)).Read();
}

ScriptWords ScriptWordsOf(std::string_view utf8Text) {
    ScriptWords words;
    ScriptWordWalker(words).Walk(utf8Text);
    return words;
}

std::vector<SpokenWord> SpokenWordsOf(std::string_view utf8Text) {
    // The places are thrown away; only the spoken words are kept.
    return ScriptWordsOf(utf8Text).spoken;
}
