/*
 * Finds the lines that begin with a marker prefix and applies the display mode. As typed leaves
 * the script alone. Dimmed adds colour changes that draw each prefix halfway toward the background
 * colour. Any other mode cuts the prefixes out of the lines and shifts the colour changes to
 * match. Positions are 1-based bytes of the shown text with kLineBreak after every line, and each
 * rebuilt change list stays in ascending position.
 */
#include "presenter/core/marker_display.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A marker's slug and its blanks: `length` bytes from 1-based `position` of the shown text.
struct Prefix {
    std::size_t line = 0;
    int64_t position = 1;
    int64_t length = 0;
};

// Position moves past each line and its kLineBreak, so lines of 3 and 4 bytes with a 2-byte break
// start at 1, 6 and 12.
std::vector<Prefix> MarkerPrefixes(const StringList& lines) {
    std::vector<Prefix> prefixes;
    int64_t position = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t length = MarkerPrefixLength(lines[i]);
        if (length > 0) prefixes.push_back({i, position, int64_t(length)});
        position += int64_t(lines[i].size() + kLineBreak.size());
    }
    return prefixes;
}

// Appends a change; one at the same position as the last replaces it, as the later one decides.
void Add(std::vector<TColorChange>& changes, int64_t position, const RunStyle& style) {
    if (!changes.empty() && changes.back().Position == position) {
        changes.back().Style = style;
        return;
    }
    changes.push_back({int32_t(position), style});
}

// Walks the changes and the prefixes together once, both ascending, copying every change before a
// prefix and tracking the style in force.
std::vector<TColorChange> DimmedChanges(const std::vector<TColorChange>& changes,
                                        const std::vector<Prefix>& prefixes, RunStyle defaultStyle,
                                        TColor backColor) {
    std::vector<TColorChange> dimmed;
    std::size_t next = 0;
    RunStyle current = defaultStyle;
    for (const Prefix& prefix : prefixes) {
        while (next < changes.size() && changes[next].Position < prefix.position) {
            current = changes[next].Style;
            Add(dimmed, changes[next++].Position, current);
        }
        // A change exactly at the prefix start is what the prefix would show, so the dimmed colour
        // comes from it.
        const bool changesAtStart =
            next < changes.size() && changes[next].Position == prefix.position;
        RunStyle dim = changesAtStart ? changes[next].Style : current;
        dim.color = HalfwayColor(dim.color, backColor);
        const int64_t end = prefix.position + prefix.length;
        // Changes inside the prefix or at its end are dropped but tracked, so the change added at
        // the end restores the style then in force.
        while (next < changes.size() && changes[next].Position <= end) {
            current = changes[next++].Style;
        }
        Add(dimmed, prefix.position, dim);
        Add(dimmed, end, current);
    }
    for (; next < changes.size(); ++next) Add(dimmed, changes[next].Position, changes[next].Style);
    return dimmed;
}

// Each kept change moves left by the prefix bytes cut before it: with a 3-byte prefix at 5, a
// change at 10 becomes 7 and one at 6 becomes 5.
std::vector<TColorChange> ChangesWithout(const std::vector<TColorChange>& changes,
                                         const std::vector<Prefix>& prefixes) {
    std::vector<TColorChange> moved;
    std::size_t next = 0;
    int64_t removed = 0;  // bytes left out before the prefix at hand
    for (const Prefix& prefix : prefixes) {
        for (; next < changes.size() && changes[next].Position < prefix.position; ++next) {
            Add(moved, changes[next].Position - removed, changes[next].Style);
        }
        // A change inside the slug applies from where the line now starts.
        for (; next < changes.size() && changes[next].Position < prefix.position + prefix.length;
             ++next) {
            Add(moved, prefix.position - removed, changes[next].Style);
        }
        removed += prefix.length;
    }
    for (; next < changes.size(); ++next) {
        Add(moved, changes[next].Position - removed, changes[next].Style);
    }
    return moved;
}

}  // namespace

// Averages each of the low three bytes, truncating, and drops any higher bits: 0x00FF00 with
// 0x000000 gives 0x007F00.
TColor HalfwayColor(TColor color, TColor other) {
    TColor halfway = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (color >> shift) & 0xFF;
        const int b = (other >> shift) & 0xFF;
        halfway |= TColor((a + b) / 2) << shift;
    }
    return halfway;
}

void ShowMarkers(SeparatedScript& script, MarkerDisplay display, RunStyle defaultStyle,
                 TColor backColor) {
    if (display == MarkerDisplay::kAsTyped) return;
    const std::vector<Prefix> prefixes = MarkerPrefixes(script.lines);
    if (prefixes.empty()) return;
    if (display == MarkerDisplay::kDimmed) {
        script.changes = DimmedChanges(script.changes, prefixes, defaultStyle, backColor);
        return;
    }
    // Changes are moved while the prefixes still hold the uncut positions; only then is each line
    // cut.
    script.changes = ChangesWithout(script.changes, prefixes);
    for (const Prefix& prefix : prefixes) {
        script.lines[prefix.line].erase(0, std::size_t(prefix.length));
    }
}
