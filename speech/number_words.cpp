/*
 * Spells numbers in English words. CardinalWords works down the scales from quintillion and spells
 * each group below a thousand with the hundred helpers. NumberWords strips commas from the whole
 * part and reads it in one of four ways: as a year, as single digits after a leading zero, as a
 * cardinal, or digit by digit when it will not parse. It then adds "point" and the fraction's
 * digits. OrdinalWords rewrites the last word of a cardinal.
 */
#include "speech/number_words.h"

#include <array>
#include <optional>

namespace {

constexpr std::array<const char*, 20> kSmall = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Slots 0 and 1 are never read, because below 20 a number comes from kSmall.
constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                               "fifty", "sixty", "seventy", "eighty", "ninety"};

struct Scale {
    uint64_t value;
    const char* name;
};
// Largest first, as CardinalWords needs. A uint64_t is below 19 quintillion, so every group is
// under a thousand.
constexpr std::array<Scale, 6> kScales = {{{1'000'000'000'000'000'000ULL, "quintillion"},
                                           {1'000'000'000'000'000ULL, "quadrillion"},
                                           {1'000'000'000'000ULL, "trillion"},
                                           {1'000'000'000ULL, "billion"},
                                           {1'000'000ULL, "million"},
                                           {1'000ULL, "thousand"}}};

void AppendBelowHundred(uint64_t number, std::vector<std::string>& words) {
    if (number < 20) {
        words.emplace_back(kSmall[number]);
        return;
    }
    words.emplace_back(kTens[number / 10]);
    if (number % 10 != 0) words.emplace_back(kSmall[number % 10]);
}

// 305 gives three, hundred, then five. 300 returns right after hundred, so no zero follows.
void AppendBelowThousand(uint64_t number, std::vector<std::string>& words) {
    if (number >= 100) {
        words.emplace_back(kSmall[number / 100]);
        words.emplace_back("hundred");
        number %= 100;
        if (number == 0) return;
    }
    AppendBelowHundred(number, words);
}

// At most 19 digits, so the value stays below 10^19 and fits a uint64_t without overflow. Empty
// text or any non-digit gives nothing.
std::optional<uint64_t> DigitsValue(std::string_view digits) {
    if (digits.empty() || digits.size() > 19) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// "1999" -> nineteen ninety nine: the two halves read as numbers of their own.
std::vector<std::string> YearWords(uint64_t year) {
    std::vector<std::string> words;
    AppendBelowHundred(year / 100, words);
    const uint64_t rest = year % 100;
    if (rest == 0) {
        words.emplace_back("hundred");
    } else {
        if (rest < 10) words.emplace_back("oh");
        AppendBelowHundred(rest, words);
    }
    return words;
}

// Digits read one by one, as after a decimal point: "14" -> one four.
void AppendDigits(std::string_view digits, std::vector<std::string>& words) {
    for (const char c : digits) {
        if (c >= '0' && c <= '9') words.emplace_back(kSmall[c - '0']);
    }
}

// forty becomes fortieth, hundred becomes hundredth and one becomes first. The cardinal must not
// be empty.
std::string OrdinalOf(const std::string& cardinal) {
    struct Irregular {
        const char* cardinal;
        const char* ordinal;
    };
    static constexpr Irregular kIrregular[] = {
        {"one", "first"},    {"two", "second"}, {"three", "third"},   {"five", "fifth"},
        {"eight", "eighth"}, {"nine", "ninth"}, {"twelve", "twelfth"}};
    for (const Irregular& irregular : kIrregular) {
        if (cardinal == irregular.cardinal) return irregular.ordinal;
    }
    if (cardinal.back() == 'y') return cardinal.substr(0, cardinal.size() - 1) + "ieth";
    return cardinal + "th";
}

}  // namespace

std::vector<std::string> CardinalWords(uint64_t number) {
    std::vector<std::string> words;
    if (number == 0) return {"zero"};
    for (const Scale& scale : kScales) {
        if (number >= scale.value) {
            AppendBelowThousand(number / scale.value, words);
            words.emplace_back(scale.name);
            number %= scale.value;
        }
    }
    if (number != 0) AppendBelowThousand(number, words);
    return words;
}

std::vector<std::string> NumberWords(std::string_view digits) {
    const std::size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    std::string grouped;
    // Checked before the commas go, so "1,999" is read as a cardinal, not as a year.
    const bool hasComma = whole.find(',') != std::string_view::npos;
    for (const char c : whole) {
        if (c != ',') grouped += c;
    }
    std::vector<std::string> words;
    if (const std::optional<uint64_t> value = DigitsValue(grouped)) {
        const bool year = !hasComma && grouped.size() == 4 && *value >= 1100 && *value <= 2099 &&
                          !(*value >= 2000 && *value <= 2009);
        if (year) {
            words = YearWords(*value);
        } else if (grouped.size() > 1 && grouped.front() == '0') {
            for (const char c : grouped) words.emplace_back(c == '0' ? "oh" : kSmall[c - '0']);
        } else {
            words = CardinalWords(*value);
        }
    } else if (!grouped.empty()) {
        AppendDigits(grouped, words);  // too long to say as one number: digit by digit
    }
    // A point with nothing after it adds no words, so "3." gives three. For ".5" there is no whole
    // part, so zero comes first.
    if (point != std::string_view::npos) {
        const std::string_view fraction = digits.substr(point + 1);
        if (!fraction.empty()) {
            if (words.empty()) words.emplace_back("zero");
            words.emplace_back("point");
            AppendDigits(fraction, words);
        }
    }
    return words;
}

// Commas or a point make the digits fail to parse, and the text is then read as a plain number.
// CardinalWords always returns at least one word, so 21 becomes twenty first.
std::vector<std::string> OrdinalWords(std::string_view digits) {
    const std::optional<uint64_t> value = DigitsValue(digits);
    if (!value) return NumberWords(digits);
    std::vector<std::string> words = CardinalWords(*value);
    words.back() = OrdinalOf(words.back());
    return words;
}
