#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/string_list.h"

// Markers: named places in a script that the presentation can jump to, written as plain text
// so that the file format stays as it is and any reader simply shows them.
//
// A marker is a paragraph (a line of the shown text) whose very first character opens a slug in
// square brackets:
//   "[A12] Weather"   slug "A12"       "[Intro]"        slug "Intro"
//   "[3]Sport"        slug "3"         " [A12] Weather" no marker: the bracket is not first
//   "[]", "[A 12]"    no marker        "Weather [A12]"  no marker: only the start counts
// A slug is 1 to kLongestSlug ASCII letters, digits, '-' and '_', so it can be typed on any
// keyboard layout and sent in a URL. Slugs compare without regard to case ("a12" finds "A12");
// of two markers with the same slug, a jump by slug goes to the first, while next and previous
// visit each of them.

inline constexpr std::size_t kLongestSlug = 24;

// How the presentation shows a marker's bracketed slug: as typed (the default: the talent reads
// what the editor shows, and hears the operator call the story by the name on the glass),
// dimmed towards the background, or left out of the prompt.
enum class MarkerDisplay { kAsTyped, kDimmed, kHidden };

// IsSlugCharacter()
//   IsSlugCharacter('A') && IsSlugCharacter('7') && IsSlugCharacter('-') && !IsSlugCharacter(' ')
bool IsSlugCharacter(char character);

// MarkerSlug()
// The slug a line of shown text begins with, or nullopt when the line is no marker.
//   MarkerSlug("[A12] Weather") == "A12", MarkerSlug("Weather") == nullopt
std::optional<std::string> MarkerSlug(std::string_view line);

// MarkerPrefixLength()
// The bytes of a marker line's bracketed slug and the blanks after it: what is left out when
// markers are hidden from the prompt. 0 for a line that is no marker.
//   MarkerPrefixLength("[A12]  Weather") == 7, MarkerPrefixLength("[A12]") == 5
std::size_t MarkerPrefixLength(std::string_view line);

// SameSlug()
// Whether two slugs name the same marker: equal but for the case of ASCII letters.
//   SameSlug("a12", "A12") && !SameSlug("A12", "A1")
bool SameSlug(std::string_view a, std::string_view b);

struct Marker {
    std::string slug;
    std::size_t line = 0;  // index of the marker's line in the shown text

    bool operator==(const Marker&) const = default;
};

// FindMarkers()
// Every marker of the shown text, top to bottom.
//   FindMarkers({"[A] x", "y", "[B]"}) == {{"A", 0}, {"B", 2}}
std::vector<Marker> FindMarkers(const StringList& lines);

// MarkerIndexOf()
// The index in `markers` of the first marker whose slug is `slug` (SameSlug), or nullopt.
std::optional<std::size_t> MarkerIndexOf(const std::vector<Marker>& markers, std::string_view slug);
