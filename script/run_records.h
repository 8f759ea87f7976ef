#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/lookup_tables.h"
#include "script/string_list.h"

// A run record in the file:  [@$0000FFFFB !]text of the run[!SECTIONEND@]
//                            ^ 15-character header        ^ end marker
inline constexpr std::string_view kHeaderStart = "[@$";
inline constexpr std::string_view kEndMarker = "[!SECTIONEND@]";
inline constexpr std::size_t kHeaderLength = 15;

// The colour a header gets when its eight colour characters are not a number.
inline constexpr TColor kUnreadableHeaderColor = 0xFFFFFF;

struct RunStyle {
    TColor color = 0xFFFFFF;
    bool bold = false;
    bool italic = false;

    bool operator==(const RunStyle&) const = default;
};

// FormatRunHeader()
// "[@$", eight upper-case hex digits of the colour, "B" or " ", "I" or " ", "!]".
//   FormatRunHeader({0x0000FF, true, false}) == "[@$000000FFB !]"
std::string FormatRunHeader(const RunStyle& style);

// ParseRunHeader()
// Reads a header (up to 15 characters, starting with "[@$"): the colour from characters 3..11
// ("$" and eight hex digits, either case), bold only for an exact "B" at character 12 and
// italic only for an exact "I" at character 13. A truncated header reads what it has.
RunStyle ParseRunHeader(std::string_view header);

// AppendRunRecord()
// Appends header, run text and end marker to the list's whole text and splits it into lines
// again, so the header begins a line and line breaks in the run text become CR LF.
void AppendRunRecord(StringList& list, const RunStyle& style, std::string_view runText);

// A run as the editor reads it back: the run text keeps its line breaks as CR LF.
struct EditorRun {
    RunStyle style;
    std::string text;

    bool operator==(const EditorRun&) const = default;
};

// ReadEditorRuns()
// The editor's reading of a run section (the lines after the settings block). Each run text
// ends before the first end marker after its header, or takes the rest of the text when there
// is none; whatever stands between an end marker and the next header is skipped, and so is
// text before the first header. A "[@$" inside a run text stays text.
std::vector<EditorRun> ReadEditorRuns(const StringList& runSection);

// A change of colour and style that applies from a 1-based byte position of the shown text.
struct TColorChange {
    int32_t Position = 1;
    RunStyle Style;

    bool operator==(const TColorChange&) const = default;
};

struct SeparatedScript {
    StringList lines;                   // the text to show, headers and end markers removed
    std::vector<TColorChange> changes;  // in strictly ascending Position
};

// SeparateRunMarkup()
// The presentation's reading of a run section: delete every end marker, then every CR LF
// directly before "[@", then take every "[@$" as a 15-character header, removing it and noting
// the change at the position where its text begins in the remaining text (CR LF after every
// line). Text after an end marker stays with the previous run; text before the first header
// has no change and keeps the default font. Where headers follow each other, the later one
// decides: a change that a later one overrides at every position is left out, so a character's
// style is that of the last change at or before its position.
//   {"[@$00FFFFFF  !]Hello[!SECTIONEND@]", "[@$000000FFB !]World[!SECTIONEND@]"}
//   -> lines {"HelloWorld"}, changes {1: white}, {6: red bold}
SeparatedScript SeparateRunMarkup(const StringList& runSection);
