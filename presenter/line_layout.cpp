/*
 * Cuts the script's shown text into screen lines. Each line is measured character by character in
 * the style in force at its position, and the advances go to WrapLine; each piece it returns
 * becomes a ScreenLine with its byte range, text position and starting x. One StyleCursor carries
 * the style across all lines, so positions must rise from line to line. CenteredX, ContentHeightOf
 * and FitFontSize hold the arithmetic that the layout and its callers share.
 */
#include "presenter/line_layout.h"

#include <algorithm>

#include "presenter/line_wrap.h"
#include "presenter/utf8_text.h"

StyleCursor::StyleCursor(const std::vector<TColorChange>& changes, RunStyle defaultStyle,
                         int64_t firstCharIndex)
    : m_changes(changes), m_style(defaultStyle) {
    // Start at the first change after the position, then step back onto the one in force.
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), firstCharIndex,
        [](int64_t index, const TColorChange& change) { return index < change.Position; });
    // upper_bound finds the first change strictly after the position, and the one before it is the
    // last at or before it, so of equal positions the later wins. With changes at 1, 5, 5 and 9
    // and position 5, `after` is index 3 and the style is that of index 2.
    m_next = static_cast<std::size_t>(after - changes.begin());
    if (m_next > 0) m_style = changes[m_next - 1].Style;
}

const RunStyle& StyleCursor::At(int64_t charIndex) {
    // Passes every change at or before charIndex; with rising positions each change is passed once
    // per cursor.
    while (m_next < m_changes.size() && m_changes[m_next].Position <= charIndex) {
        m_style = m_changes[m_next++].Style;
    }
    return m_style;
}

namespace {

struct MeasuredLine {
    std::vector<WrapChar> chars;
    std::vector<std::size_t> byteOffsets;  // of each character, plus the line's length
};

MeasuredLine MeasureLine(std::string_view line, int64_t firstCharIndex, StyleCursor& styles,
                         TextMeasurer& measurer) {
    MeasuredLine measured;
    for (std::size_t pos = 0; pos < line.size();) {
        const Utf8Char character = Utf8CharAt(line, pos);
        // Positions count bytes, so a multi-byte character takes the style in force at its first
        // byte.
        const RunStyle& style = styles.At(firstCharIndex + static_cast<int64_t>(pos));
        const int32_t advance = measurer.Advance(line.substr(pos, character.length), style);
        // Only an ASCII space is marked as a place to break.
        measured.chars.push_back({line[pos] == ' ', advance});
        measured.byteOffsets.push_back(pos);
        pos += character.length;
    }
    // The extra offset lets a piece that ends at the last character map to the line's byte length.
    measured.byteOffsets.push_back(line.size());
    return measured;
}

int64_t SliceWidth(const MeasuredLine& line, const WrapPiece& piece) {
    int64_t width = 0;
    for (std::size_t i = piece.begin; i < piece.end; ++i) width += line.chars[i].advance;
    return width;
}

}  // namespace

ScriptLayout LayoutScript(SeparatedScript script, RunStyle defaultStyle,
                          const LayoutSettings& settings, TextMeasurer& measurer) {
    ScriptLayout layout{std::move(script.lines), std::move(script.changes), defaultStyle, {}};
    // Computed in 64 bits so that large or negative margins cannot overflow; the result may be
    // negative.
    const int64_t availableWidth =
        int64_t{settings.screenWidth} - (int64_t{settings.leftMargin} + settings.rightMargin);
    // A single cursor serves every line, which works only because charIndex never decreases.
    StyleCursor styles(layout.changes, defaultStyle);
    int64_t charIndex = 1;
    for (std::size_t lineIndex = 0; lineIndex < layout.lines.size(); ++lineIndex) {
        const std::string& line = layout.lines[lineIndex];
        const MeasuredLine measured = MeasureLine(line, charIndex, styles, measurer);
        for (const WrapPiece& piece : WrapLine(measured.chars, availableWidth)) {
            ScreenLine screenLine;
            screenLine.sourceLine = lineIndex;
            screenLine.begin = measured.byteOffsets[piece.begin];
            screenLine.end = measured.byteOffsets[piece.end];
            // The line's start position plus the slice's byte offset within the line.
            screenLine.firstCharIndex = charIndex + static_cast<int64_t>(screenLine.begin);
            screenLine.x = settings.centered
                               ? CenteredX(settings.screenWidth, settings.leftMargin,
                                           settings.rightMargin, SliceWidth(measured, piece))
                               : settings.leftMargin;
            layout.screenLines.push_back(screenLine);
        }
        // For example, "ab" starting at position 1 makes the next line start at 1 + 2 + 2 = 5.
        charIndex += static_cast<int64_t>(line.size()) + 2;  // and the CR LF that ends the line
    }
    return layout;
}

int64_t CenteredX(int32_t screenWidth, int32_t leftMargin, int32_t rightMargin, int64_t width) {
    const int64_t availableWidth = int64_t{screenWidth} - (int64_t{leftMargin} + rightMargin);
    return availableWidth / 2 + leftMargin - width / 2;
}

int64_t ContentHeightOf(std::size_t lineCount, int32_t lineHeight, int32_t screenHeight) {
    return static_cast<int64_t>(lineCount) * lineHeight + 2 * int64_t{screenHeight};
}

int32_t FitFontSize(int32_t fontSize, int32_t screenHeight,
                    const std::function<int32_t(int32_t)>& lineHeightAt) {
    int32_t size = std::clamp(fontSize, 1, kLargestFontSize);
    // The loop ends once a line fits or the size reaches 1.
    for (int32_t height = lineHeightAt(size); height > screenHeight && size > 1;
         height = lineHeightAt(size)) {
        // Line height grows about linearly with the size; the step of at least one point keeps
        // the search finite when the font's metrics do not.
        const int64_t scaled = int64_t{size} * std::max(screenHeight, 1) / height;
        // The size is scaled by screen height over line height and kept below the current size:
        // size 100, line height 150 and screen 120 give 80. A zero or negative screen height
        // counts as 1, so the size sinks toward 1.
        size = static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, size - 1));
    }
    return size;
}
