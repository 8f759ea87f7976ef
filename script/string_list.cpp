/*
 * Converts between a whole text and a StringList. SplitLines cuts at CR, LF or CR LF, JoinLines
 * puts kLineBreak after every line, and ReplaceAll substitutes one substring for another.
 */
#include "script/string_list.h"

StringList SplitLines(std::string_view text) {
    StringList lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        // CR LF is consumed as a single break. In "a\n\rb" the LF and the CR after it are taken
        // one at a time, which leaves an empty line between "a" and "b".
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const StringList& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + kLineBreak.size();
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position, so the text is returned unchanged.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(from); hit != std::string_view::npos;
         hit = text.find(from, start)) {
        result.append(text, start, hit - start);
        result += to;
        start = hit + from.size();
    }
    result.append(text, start);
    return result;
}
