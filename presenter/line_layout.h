#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "script/run_records.h"
#include "script/string_list.h"

// Measures characters in the presentation's font. The layout asks for one character at a time
// because that is how the lines are drawn: the pen moves on by each character's advance.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Advance in pixels of one character (its whole UTF-8 bytes) in the font of `style`.
    virtual int32_t Advance(std::string_view character, const RunStyle& style) = 0;
};

// StyleCursor
// The run style of the character at a 1-based byte position of the shown text: the latest
// change whose Position is at or before it (of two at one position the later wins), or the
// script's default style before the first change. Positions must not go backwards, which lets a
// whole layout walk the changes once instead of searching them for every character.
class StyleCursor {
public:
    StyleCursor(const std::vector<TColorChange>& changes, RunStyle defaultStyle,
                int64_t firstCharIndex = 1);

    const RunStyle& At(int64_t charIndex);

private:
    const std::vector<TColorChange>& m_changes;
    std::size_t m_next = 0;
    RunStyle m_style;
};

struct LayoutSettings {
    int32_t screenWidth = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    bool centered = false;
};

// One screen line: a slice of a script line and where its first character is drawn.
struct ScreenLine {
    std::size_t sourceLine = 0;  // index into ScriptLayout::lines
    std::size_t begin = 0;       // byte range of the slice within that line
    std::size_t end = 0;
    int64_t firstCharIndex = 1;  // 1-based byte position of the slice in the shown text
    int64_t x = 0;

    bool operator==(const ScreenLine&) const = default;
};

// The script cut into screen lines, with what is needed to draw any one of them again.
struct ScriptLayout {
    StringList lines;                     // the shown text, markup removed
    std::vector<TColorChange> changes;    // in ascending Position
    RunStyle defaultStyle;                // FontColor, regular: text before the first header
    std::vector<ScreenLine> screenLines;  // top to bottom
};

// LayoutScript()
// Wraps every line of the shown text to the screen width less the margins. Positions count the
// shown text with CR LF after every line, as the run markup separation does, so a line that
// starts after n bytes of earlier lines starts at position n + 1. An empty line makes no screen
// line. The width of a slice is the sum of the advances its characters are drawn with, each in
// its own run style, so what fits is exactly what is drawn. Margins may be negative or larger
// than the screen; the arithmetic is 64-bit and the wrap still ends.
ScriptLayout LayoutScript(SeparatedScript script, RunStyle defaultStyle,
                          const LayoutSettings& settings, TextMeasurer& measurer);

// CenteredX()
// Where a slice `width` pixels wide starts when centred between the margins. Both halvings
// truncate toward zero:
//   CenteredX(1024, 10, 20, 301) == 497 + 10 - 150 == 357
int64_t CenteredX(int32_t screenWidth, int32_t leftMargin, int32_t rightMargin, int64_t width);

// ContentHeightOf()
// The scroll range: all screen lines plus a screen height before and after them.
//   ContentHeightOf(3, 60, 768) == 180 + 1536
int64_t ContentHeightOf(std::size_t lineCount, int32_t lineHeight, int32_t screenHeight);

// FitFontSize()
// The point size to draw with: the script's size, at least 1 and at most kLargestFontSize, and
// made smaller until a line (lineHeightAt(size) pixels) is no taller than the screen.
inline constexpr int32_t kLargestFontSize = 1000;
int32_t FitFontSize(int32_t fontSize, int32_t screenHeight,
                    const std::function<int32_t(int32_t)>& lineHeightAt);
