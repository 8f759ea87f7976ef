/*
 * Works out the geometry of a vertically scrolling script: where each screen line's top is drawn
 * for a scroll position, which line holds a given row, and how far, how long and how much is left
 * to read. The position p grows as the text moves up, and line i's top is at H - p + (i + 1) h. It
 * also converts editor offsets counted in UTF-16 units to UTF-8 bytes, so an anchor can find its
 * screen line. AnchoredPosition inverts the line-top formula to keep that line at the same height
 * after a new layout. Word counts treat only spaces and tabs as gaps.
 */
#include "presenter/core/reading_position.h"

#include <algorithm>
#include <cmath>

int32_t ReadingLineOf(int32_t screenHeight, bool cueShown, int32_t cuePercent) {
    // Integer division rounds down: 1080 gives 360, 1000 gives 333.
    if (!cueShown) return screenHeight / 3;
    // The product is taken in 64 bits, so a large height times 100 cannot overflow.
    return int32_t(int64_t(screenHeight) * std::clamp(cuePercent, 0, 100) / 100);
}

int64_t LineTop(int64_t line, int32_t lineHeight, int32_t screenHeight, double scrollPosition) {
    // nearbyint follows the current rounding mode, halves to even by default, so tops fall on
    // whole pixels as the frame draws them.
    const int64_t position = static_cast<int64_t>(std::nearbyint(scrollPosition));
    return screenHeight - position + (line + 1) * int64_t(lineHeight);
}

int64_t ScreenLineAt(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                     int32_t screenHeight, int32_t y) {
    // A line height below 1 would make the division below invalid, so it returns -1.
    if (lineCount <= 0 || lineHeight <= 0) return -1;
    // Line i covers rows LineTop(i) .. LineTop(i) + lineHeight - 1.
    const int64_t fromFirst = y - LineTop(0, lineHeight, screenHeight, scrollPosition);
    if (fromFirst < 0) return -1;
    const int64_t line = fromFirst / lineHeight;
    return line < lineCount ? line : -1;
}

double DistanceToEnd(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                     int32_t screenHeight, int32_t readingLine) {
    const double endAtReadingLine =
        double(screenHeight) + double(lineCount + 1) * lineHeight - readingLine;
    return std::max(endAtReadingLine - scrollPosition, 0.0);
}

double ReadingStartPosition(int32_t lineHeight, int32_t screenHeight, int32_t readingLine) {
    return double(screenHeight) + lineHeight - readingLine;
}

double ReadShare(double scrollPosition, int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                 int32_t readingLine) {
    // The text's full height is the distance from the reading start to the end, so the share moves
    // from 0 to 1 over exactly that span.
    const double length = double(std::max<int64_t>(lineCount, 0)) * lineHeight;
    if (length <= 0) return 0;
    const double read =
        scrollPosition - ReadingStartPosition(lineHeight, screenHeight, readingLine);
    return std::clamp(read / length, 0.0, 1.0);
}

std::optional<double> RemainingSeconds(double scrollPosition, int64_t lineCount, int32_t lineHeight,
                                       int32_t screenHeight, int32_t readingLine, double speed,
                                       int32_t direction, bool holding) {
    if (holding || speed < 1 || lineCount <= 0) return std::nullopt;
    double distance = 0;
    if (direction >= 0) {
        distance = DistanceToEnd(scrollPosition, lineCount, lineHeight, screenHeight, readingLine);
    } else {
        // Going back, the distance is what remains to the reading start; before that start it is
        // negative and becomes 0 below.
        distance = scrollPosition - ReadingStartPosition(lineHeight, screenHeight, readingLine);
    }
    return std::max(distance, 0.0) / speed;
}

int64_t Utf16Length(std::string_view utf8) {
    int64_t units = 0;
    for (const char byte : utf8) {
        const auto value = static_cast<unsigned char>(byte);
        // Every byte except continuation bytes (10xxxxxx) starts a character; lead bytes from 0xF0
        // start four-byte sequences, which take two UTF-16 units.
        if ((value & 0xC0) != 0x80) ++units;  // a character starts
        if (value >= 0xF0) ++units;           // beyond the BMP: a surrogate pair
    }
    return units;
}

std::size_t Utf8OffsetOfUtf16(std::string_view utf8, int64_t units) {
    int64_t counted = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto value = static_cast<unsigned char>(utf8[i]);
        if ((value & 0xC0) == 0x80) continue;
        const int64_t width = value >= 0xF0 ? 2 : 1;
        // Stops before a character whose units would go past the count, so the result is never
        // inside a character or a surrogate pair: for "aé😀" and 3 units, the emoji would reach 4,
        // so byte 3.
        if (counted + width > units) return i;
        counted += width;
    }
    return utf8.size();
}

std::optional<std::size_t> ScreenLineOfAnchor(const ScriptLayout& layout,
                                              const ScriptAnchor& anchor) {
    // An anchor outside the lines of text has no screen line.
    if (anchor.paragraph < 0 || std::size_t(anchor.paragraph) >= layout.lines.size()) {
        return std::nullopt;
    }
    const std::size_t paragraph = std::size_t(anchor.paragraph);
    const std::size_t byte = Utf8OffsetOfUtf16(layout.lines[paragraph], anchor.paragraphOffset);
    // Screen lines come in the order of their script lines: the first at or after the
    // paragraph, then on while they still start at or before the byte.
    const auto first = std::lower_bound(
        layout.screenLines.begin(), layout.screenLines.end(), paragraph,
        [](const ScreenLine& line, std::size_t wanted) { return line.sourceLine < wanted; });
    if (first == layout.screenLines.end()) return std::nullopt;
    auto found = first;
    // Keeps the paragraph's last screen line that starts at or before the byte. When the paragraph
    // has no screen line, the loop does not run and the first later line is returned.
    for (auto it = first; it != layout.screenLines.end() && it->sourceLine == paragraph; ++it) {
        if (it->begin <= byte) found = it;
    }
    return std::size_t(found - layout.screenLines.begin());
}

std::optional<double> AnchoredPosition(const ScriptLayout& layout, const ScriptAnchor& anchor,
                                       int32_t lineHeight, int32_t screenHeight, int64_t top,
                                       double fraction, int64_t contentHeight) {
    const std::optional<std::size_t> line = ScreenLineOfAnchor(layout, anchor);
    if (!line) return std::nullopt;
    // LineTop(line) == top at a rounded position p: H - p + (line + 1) h == top.
    const double position =
        double(screenHeight) + double(*line + 1) * lineHeight - double(top) + fraction;
    return std::clamp(position, 0.0, double(std::max<int64_t>(contentHeight, 0)));
}

int64_t WordsIn(std::string_view text) {
    int64_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t';
        // Counts word starts: a non-blank character after a blank or at the beginning.
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

int64_t ScreenLineWords(const ScriptLayout& layout, const ScreenLine& line) {
    const std::string_view text = layout.lines[line.sourceLine];
    const int64_t words = WordsIn(text.substr(line.begin, line.end - line.begin));
    // A line that starts inside a word carries on the word the line before counted.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // The screen line starts inside the text, is not empty, and has non-blanks on both sides of
    // its start, so a word is split across the wrap. The line before already counted that word, so
    // one is taken off here.
    const bool carriedOn = line.begin > 0 && line.begin < text.size() && line.begin < line.end &&
                           !blank(text[line.begin - 1]) && !blank(text[line.begin]);
    return carriedOn ? words - 1 : words;
}
