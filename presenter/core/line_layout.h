#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "script/run_records.h"
#include "script/string_list.h"

// A stretch of one script line and the styles of its characters: consecutive runs of
// `length` bytes each, from the start of the text, in the direction of the whole line.
struct StyleSpan {
    std::size_t length = 0;
    RunStyle style;

    bool operator==(const StyleSpan&) const = default;
};

struct StyledSlice {
    std::string_view text;
    std::vector<StyleSpan> runs;
    bool rightToLeft = false;  // the line reads from right to left
};

// One unit of measured text, the smallest stretch a line may break around.
struct TextUnit {
    uint32_t length = 1;   // bytes
    bool isSpace = false;  // the unit is the single byte 32
    int32_t advance = 0;   // pixels
};

// Measures text in the presentation's font for the layout.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Advance in pixels of one character (its whole UTF-8 bytes) in the font of `style`.
    virtual int32_t Advance(std::string_view character, const RunStyle& style) = 0;

    // MeasureUnits()
    // Cuts `slice` into units and gives each the pixels it advances the pen by. By default a
    // unit is one character and its advance is Advance() in its run's style; a measurer that
    // shapes text makes every cluster that draws as one (a letter with its marks, an emoji
    // sequence) one unit, so no line ever breaks inside it.
    virtual void MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units);

    // ShapesText()
    // Whether the width of a line is more than the sum of its units' advances (letters that
    // join, pairs that kern), so that a candidate line must be measured whole with
    // ShapedWidth(). The default measures character by character: false.
    virtual bool ShapesText() const;

    // ShapedWidth()
    // The width of `slice` drawn as one line; by default the sum of its units' advances.
    virtual int64_t ShapedWidth(const StyledSlice& slice);

    // IsRightToLeft()
    // Whether a script line reads from right to left: its first strong character does. The
    // default knows no such script.
    virtual bool IsRightToLeft(std::string_view line);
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

// One screen line: a slice of a script line and where its left edge is drawn.
struct ScreenLine {
    std::size_t sourceLine = 0;  // index into ScriptLayout::lines
    std::size_t begin = 0;       // byte range of the slice within that line
    std::size_t end = 0;
    int64_t firstCharIndex = 1;  // 1-based byte position of the slice in the shown text
    int64_t x = 0;
    bool rightToLeft = false;  // the direction of the whole script line

    bool operator==(const ScreenLine&) const = default;
};

// Where the layout goes on: the next unlaid byte of the shown text.
struct LayoutProgress {
    std::size_t line = 0;         // index into ScriptLayout::lines
    std::size_t offset = 0;       // byte within that line
    int64_t lineCharIndex = 1;    // 1-based position of the line's first byte
    bool directionKnown = false;  // of that line
    bool rightToLeft = false;
};

// The script cut into screen lines, with what is needed to draw any one of them again. The
// lines, changes and default style never change once the layout has started; screen lines are
// only ever appended.
struct ScriptLayout {
    StringList lines;                     // the shown text, markup removed
    std::vector<TColorChange> changes;    // in ascending Position
    RunStyle defaultStyle;                // FontColor, regular: text before the first header
    std::vector<ScreenLine> screenLines;  // top to bottom, as far as laid out
    LayoutSettings settings;
    LayoutProgress progress;
};

// StartLayout()
// A layout of the shown text with no screen lines yet.
ScriptLayout StartLayout(SeparatedScript script, RunStyle defaultStyle,
                         const LayoutSettings& settings);

// ExtendLayout()
// Wraps more of the shown text to the screen width less the margins, until there are at least
// `screenLineCount` screen lines or the text is done. The work and memory of a call follow
// the lines it makes, not the length of the script line they come from: a line is measured a
// bounded stretch at a time, so a script of one endless line shows its first screen at once.
//
// Positions count the shown text with CR LF after every line, as the run markup separation
// does, so a line that starts after n bytes of earlier lines starts at position n + 1. An empty
// line makes no screen line. A screen line breaks as FirstPieceEnd says, on the widths the
// measurer gives: for a shaping measurer the width of a candidate line is measured whole, as
// it is drawn, so what fits is exactly what is drawn. A line that reads from right to left
// ends at the right margin; centred lines are centred either way. Margins may be negative or
// larger than the screen; the arithmetic is 64-bit and the wrap still ends. Where a stretch
// of kLargestSliceBytes measures narrower than the line (absurd margins, or text that draws
// nothing), the screen line ends there.
inline constexpr std::size_t kLargestSliceBytes = std::size_t{1} << 16;
void ExtendLayout(ScriptLayout& layout, std::size_t screenLineCount, TextMeasurer& measurer);

// Whether every line of the shown text is laid out.
bool LayoutComplete(const ScriptLayout& layout);

// LayoutScript()
// StartLayout and ExtendLayout to the end: every line of the shown text wrapped.
ScriptLayout LayoutScript(SeparatedScript script, RunStyle defaultStyle,
                          const LayoutSettings& settings, TextMeasurer& measurer);

// ScreenLineText()
// The text of a screen line with the style of each of its bytes, as it is drawn.
StyledSlice ScreenLineText(const ScriptLayout& layout, const ScreenLine& line);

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
// The point size to draw with: the script's size, at most kLargestFontSize (a size below 1
// means the default size, kDefaultFontSize, as in the editor), made smaller until a line
// (lineHeightAt(size) pixels) is no taller than the screen, but never below 1.
inline constexpr int32_t kLargestFontSize = 1000;
inline constexpr int32_t kDefaultFontSize = 46;
int32_t FitFontSize(int32_t fontSize, int32_t screenHeight,
                    const std::function<int32_t(int32_t)>& lineHeightAt);
