/*
 * Recognises marker lines. SlugLength decides whether a line opens with a bracketed slug, and
 * MarkerSlug, MarkerPrefixLength and FindMarkers build on it. SameSlug gives the case-blind
 * comparison that MarkerIndexOf uses to find the first match.
 */
#include "script/markers.h"

#include <algorithm>

namespace {

char AsciiLower(char character) {
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

// The length of the slug a line begins with, brackets excluded; 0 when there is none.
std::size_t SlugLength(std::string_view line) {
    if (line.empty() || line.front() != '[') return 0;
    std::size_t length = 0;
    while (1 + length < line.size() && IsSlugCharacter(line[1 + length])) ++length;
    // The slug characters must be followed directly by ']': "[A 12]" stops at the blank and is
    // rejected, as is an unclosed "[A12".
    const bool closed = 1 + length < line.size() && line[1 + length] == ']';
    // A slug longer than kLongestSlug is rejected whole rather than cut short.
    return closed && length >= 1 && length <= kLongestSlug ? length : 0;
}

}  // namespace

bool IsSlugCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '-' || character == '_';
}

std::optional<std::string> MarkerSlug(std::string_view line) {
    const std::size_t length = SlugLength(line);
    if (length == 0) return std::nullopt;
    return std::string(line.substr(1, length));
}

std::size_t MarkerPrefixLength(std::string_view line) {
    const std::size_t length = SlugLength(line);
    if (length == 0) return 0;
    // length + 2 steps over both brackets: for "[A12]  Weather" the length is 3, so end starts at
    // 5 and the two blanks take it to 7.
    std::size_t end = length + 2;
    while (end < line.size() && (line[end] == ' ' || line[end] == '\t')) ++end;
    return end;
}

bool SameSlug(std::string_view a, std::string_view b) {
    // Comparing sizes first keeps std::equal from reading past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

std::vector<Marker> FindMarkers(const StringList& lines) {
    std::vector<Marker> markers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::optional<std::string> slug = MarkerSlug(lines[i])) {
            // Lines are counted from 0, so a marker's line is its index in lines.
            markers.push_back({std::move(*slug), i});
        }
    }
    return markers;
}

std::optional<std::size_t> MarkerIndexOf(const std::vector<Marker>& markers,
                                         std::string_view slug) {
    const auto found = std::find_if(markers.begin(), markers.end(), [&](const Marker& marker) {
        return SameSlug(marker.slug, slug);
    });
    if (found == markers.end()) return std::nullopt;
    return std::size_t(found - markers.begin());
}
