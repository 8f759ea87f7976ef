#include "presenter/core/line_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <utility>

#include "presenter/core/line_wrap.h"
#include "presenter/core/utf8_text.h"

StyleCursor::StyleCursor(const std::vector<TColorChange>& changes, RunStyle defaultStyle,
                         int64_t firstCharIndex)
    : m_changes(changes), m_style(defaultStyle) {
    // Start at the first change after the position, then step back onto the one in force.
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), firstCharIndex,
        [](int64_t index, const TColorChange& change) { return index < change.Position; });
    m_next = static_cast<std::size_t>(after - changes.begin());
    if (m_next > 0) m_style = changes[m_next - 1].Style;
}

const RunStyle& StyleCursor::At(int64_t charIndex) {
    while (m_next < m_changes.size() && m_changes[m_next].Position <= charIndex) {
        m_style = m_changes[m_next++].Style;
    }
    return m_style;
}

void TextMeasurer::MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) {
    std::size_t run = 0, runEnd = slice.runs.empty() ? slice.text.size() : slice.runs[0].length;
    for (std::size_t pos = 0; pos < slice.text.size();) {
        while (pos >= runEnd && run + 1 < slice.runs.size()) runEnd += slice.runs[++run].length;
        const std::size_t length = Utf8CharAt(slice.text, pos).length;
        const RunStyle style = slice.runs.empty() ? RunStyle{} : slice.runs[run].style;
        units.push_back({static_cast<uint32_t>(length), slice.text[pos] == ' ',
                         Advance(slice.text.substr(pos, length), style)});
        pos += length;
    }
}

bool TextMeasurer::ShapesText() const {
    return false;
}

int64_t TextMeasurer::ShapedWidth(const StyledSlice& slice) {
    std::vector<TextUnit> units;
    MeasureUnits(slice, units);
    int64_t width = 0;
    for (const TextUnit& unit : units) width += std::max<int32_t>(unit.advance, 0);
    return width;
}

bool TextMeasurer::IsRightToLeft(std::string_view) {
    return false;
}

namespace {

constexpr std::size_t kFirstSliceBytes = 2048;

// Byte `offset` of a line lies `offset` bytes after the line's first position.
int64_t CharIndexAt(const LayoutProgress& progress, std::size_t offset) {
    return progress.lineCharIndex + static_cast<int64_t>(offset);
}

std::vector<StyleSpan> RunsOf(const ScriptLayout& layout, int64_t firstCharIndex,
                              std::size_t length) {
    std::vector<StyleSpan> runs;
    StyleCursor styles(layout.changes, layout.defaultStyle, firstCharIndex);
    runs.push_back({0, styles.At(firstCharIndex)});
    // Only the changes inside the slice are visited: each one starts a new run.
    auto change =
        std::upper_bound(layout.changes.begin(), layout.changes.end(), firstCharIndex,
                         [](int64_t index, const TColorChange& c) { return index < c.Position; });
    std::size_t runStart = 0;
    for (; change != layout.changes.end() &&
           change->Position < firstCharIndex + static_cast<int64_t>(length);
         ++change) {
        const auto start = static_cast<std::size_t>(change->Position - firstCharIndex);
        runs.back().length = start - runStart;
        runs.push_back({0, change->Style});
        runStart = start;
    }
    runs.back().length = length - runStart;
    std::erase_if(runs, [](const StyleSpan& run) { return run.length == 0; });
    return runs;
}

// The runs of bytes [from, to) of a slice.
std::vector<StyleSpan> SubRuns(const std::vector<StyleSpan>& runs, std::size_t from,
                               std::size_t to) {
    std::vector<StyleSpan> sub;
    std::size_t start = 0;
    for (const StyleSpan& run : runs) {
        const std::size_t end = start + run.length;
        const std::size_t a = std::max(start, from), b = std::min(end, to);
        if (a < b) sub.push_back({b - a, run.style});
        start = end;
    }
    return sub;
}

// The end of a stretch of at least `bytes` bytes from `offset` (or the line's end) that does
// not cut a character.
std::size_t StretchEnd(std::string_view line, std::size_t offset, std::size_t bytes) {
    std::size_t end = offset;
    while (end < line.size() && end - offset < bytes) end += Utf8CharAt(line, end).length;
    return end;
}

// One measured stretch of a script line, from where the layout stands.
class Stretch {
public:
    Stretch(const ScriptLayout& layout, std::size_t bytes, TextMeasurer& measurer)
        : m_measurer(measurer) {
        const LayoutProgress& progress = layout.progress;
        const std::string_view line = layout.lines[progress.line];
        m_offset = progress.offset;
        const std::size_t end = StretchEnd(line, m_offset, bytes);
        m_reachesLineEnd = end == line.size();
        m_slice.text = line.substr(m_offset, end - m_offset);
        m_slice.runs = RunsOf(layout, CharIndexAt(progress, m_offset), m_slice.text.size());
        m_slice.rightToLeft = progress.rightToLeft;
        measurer.MeasureUnits(m_slice, m_units);
        // The last unit may be a cluster cut short by the end of the stretch.
        if (!m_reachesLineEnd && m_units.size() > 1) m_units.pop_back();
        m_starts.reserve(m_units.size() + 1);
        m_starts.push_back(0);
        for (const TextUnit& unit : m_units) m_starts.push_back(m_starts.back() + unit.length);
        for (std::size_t i = 1; i < m_units.size(); ++i) {
            if (m_units[i - 1].isSpace && !m_units[i].isSpace) m_wordBreaks.push_back(i);
        }
    }

    std::size_t UnitCount() const { return m_units.size(); }
    bool ReachesLineEnd() const { return m_reachesLineEnd; }
    std::size_t ByteOffsetOf(std::size_t unit) const { return m_offset + m_starts[unit]; }
    const std::vector<std::size_t>& WordBreaks() const { return m_wordBreaks; }

    std::vector<WrapChar> WrapChars() const {
        std::vector<WrapChar> chars;
        chars.reserve(m_units.size());
        for (const TextUnit& unit : m_units) chars.push_back({unit.isSpace, unit.advance});
        return chars;
    }

    int64_t AdvanceSum(std::size_t from, std::size_t to) const {
        int64_t sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += std::max<int32_t>(m_units[i].advance, 0);
        return sum;
    }

    // The width of units [from, to) drawn as one line.
    int64_t ShapedWidth(std::size_t from, std::size_t to) const {
        StyledSlice part;
        part.text = m_slice.text.substr(m_starts[from], m_starts[to] - m_starts[from]);
        part.runs = SubRuns(m_slice.runs, m_starts[from], m_starts[to]);
        part.rightToLeft = m_slice.rightToLeft;
        return m_measurer.ShapedWidth(part);
    }

private:
    TextMeasurer& m_measurer;
    std::size_t m_offset = 0;
    bool m_reachesLineEnd = false;
    StyledSlice m_slice;
    std::vector<TextUnit> m_units;
    std::vector<std::size_t> m_starts;      // byte of each unit within the stretch, and the end
    std::vector<std::size_t> m_wordBreaks;  // units that begin a word after a space
};

struct Cut {
    std::size_t end = 0;  // unit
    int64_t width = 0;
    bool needsMoreText = false;  // the line may go on beyond the stretch
};

// The largest i in [0, count) for which fits(i) holds, searched from `guess` outwards on the
// understanding that what fits is a prefix of the candidates; -1 when none fits.
int64_t LargestFitting(int64_t count, int64_t guess, const std::function<bool(int64_t)>& fits) {
    if (count <= 0) return -1;
    guess = std::clamp<int64_t>(guess, 0, count - 1);
    int64_t low, high;  // fits(low) (or low == -1), not fits(high) (or high == count)
    if (fits(guess)) {
        low = guess, high = count;
        for (int64_t step = 1; low + step < count; step *= 2) {
            if (!fits(low + step)) {
                high = low + step;
                break;
            }
            low += step;
        }
    } else {
        high = guess, low = -1;
        for (int64_t step = 1; high - step >= 0; step *= 2) {
            if (fits(high - step)) {
                low = high - step;
                break;
            }
            high -= step;
        }
    }
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// Where a screen line from unit `from` ends when widths are measured whole: the line itself
// when it fits, else the last word break that fits, else as many whole units as fit (at least
// one), the units' advances pointing where to look first.
Cut ShapedCut(const Stretch& stretch, std::size_t from, std::size_t estimate,
              int64_t availableWidth) {
    const std::size_t count = stretch.UnitCount();
    std::vector<std::pair<std::size_t, int64_t>> measured;  // end, width
    const auto widthTo = [&](std::size_t end) {
        for (const auto& [measuredEnd, width] : measured) {
            if (measuredEnd == end) return width;
        }
        measured.emplace_back(end, stretch.ShapedWidth(from, end));
        return measured.back().second;
    };
    const auto cutAt = [&](std::size_t end, bool last) {
        return Cut{end, widthTo(end), last && !stretch.ReachesLineEnd()};
    };
    if (stretch.ReachesLineEnd() && widthTo(count) <= availableWidth) return cutAt(count, false);

    const auto& breaks = stretch.WordBreaks();
    const auto first = std::upper_bound(breaks.begin(), breaks.end(), from);
    const auto breakCount = static_cast<int64_t>(breaks.end() - first);
    const auto guessBreak =
        static_cast<int64_t>(std::upper_bound(first, breaks.end(), estimate) - first) - 1;
    const int64_t wordBreak = LargestFitting(
        breakCount, guessBreak, [&](int64_t i) { return widthTo(first[i]) <= availableWidth; });
    if (wordBreak >= 0) return cutAt(first[wordBreak], wordBreak == breakCount - 1);

    // Candidate i ends the line after unit from + i.
    const auto unitCount = static_cast<int64_t>(count - from);
    const int64_t fitting =
        LargestFitting(unitCount, static_cast<int64_t>(estimate - from) - 1, [&](int64_t i) {
            return widthTo(from + static_cast<std::size_t>(i) + 1) <= availableWidth;
        });
    const std::size_t end = from + static_cast<std::size_t>(std::max<int64_t>(fitting, 0)) + 1;
    return cutAt(end, end == count);
}

int64_t StartX(const LayoutSettings& settings, bool rightToLeft, int64_t width) {
    if (settings.centered) {
        return CenteredX(settings.screenWidth, settings.leftMargin, settings.rightMargin, width);
    }
    if (rightToLeft) return int64_t{settings.screenWidth} - settings.rightMargin - width;
    return settings.leftMargin;
}

void NextLine(LayoutProgress& progress, std::size_t lineLength) {
    progress.lineCharIndex += static_cast<int64_t>(lineLength) + 2;  // and the CR LF that ends it
    ++progress.line;
    progress.offset = 0;
    progress.directionKnown = false;
}

// Lays out screen lines from one stretch of the current script line, up to `screenLineCount`
// in all. Returns false when the stretch held no whole screen line and must be longer.
bool LayOutStretch(ScriptLayout& layout, std::size_t bytes, std::size_t screenLineCount,
                   TextMeasurer& measurer) {
    LayoutProgress& progress = layout.progress;
    const LayoutSettings& settings = layout.settings;
    const int64_t availableWidth =
        int64_t{settings.screenWidth} - (int64_t{settings.leftMargin} + settings.rightMargin);
    const Stretch stretch(layout, bytes, measurer);
    const bool longest = bytes >= kLargestSliceBytes;
    const std::vector<WrapChar> chars = stretch.WrapChars();
    std::size_t from = 0;
    while (from < stretch.UnitCount() && layout.screenLines.size() < screenLineCount) {
        // The advances are exact for a measurer that does not shape, and show a shaping one
        // where to look.
        const std::size_t estimate =
            from + FirstPieceEnd(std::span(chars).subspan(from), availableWidth);
        Cut cut{estimate, stretch.AdvanceSum(from, estimate),
                estimate == stretch.UnitCount() && !stretch.ReachesLineEnd()};
        if (measurer.ShapesText() && !(cut.needsMoreText && !longest)) {
            cut = ShapedCut(stretch, from, estimate, availableWidth);
        }
        if (cut.needsMoreText && !longest) break;

        ScreenLine screenLine;
        screenLine.sourceLine = progress.line;
        screenLine.begin = stretch.ByteOffsetOf(from);
        screenLine.end = stretch.ByteOffsetOf(cut.end);
        screenLine.firstCharIndex = CharIndexAt(progress, screenLine.begin);
        screenLine.rightToLeft = progress.rightToLeft;
        screenLine.x = StartX(settings, progress.rightToLeft, cut.width);
        layout.screenLines.push_back(screenLine);
        from = cut.end;
    }
    if (from == 0 && stretch.UnitCount() > 0) return false;
    progress.offset = stretch.ByteOffsetOf(from);
    if (progress.offset == layout.lines[progress.line].size()) {
        NextLine(progress, layout.lines[progress.line].size());
    }
    return true;
}

}  // namespace

ScriptLayout StartLayout(SeparatedScript script, RunStyle defaultStyle,
                         const LayoutSettings& settings) {
    ScriptLayout layout;
    layout.lines = std::move(script.lines);
    layout.changes = std::move(script.changes);
    layout.defaultStyle = defaultStyle;
    layout.settings = settings;
    return layout;
}

bool LayoutComplete(const ScriptLayout& layout) {
    return layout.progress.line >= layout.lines.size();
}

void ExtendLayout(ScriptLayout& layout, std::size_t screenLineCount, TextMeasurer& measurer) {
    LayoutProgress& progress = layout.progress;
    std::size_t bytes = kFirstSliceBytes;
    while (!LayoutComplete(layout) && layout.screenLines.size() < screenLineCount) {
        const std::string& line = layout.lines[progress.line];
        if (line.empty()) {
            NextLine(progress, 0);
            continue;
        }
        if (!progress.directionKnown) {
            progress.rightToLeft = measurer.IsRightToLeft(line);
            progress.directionKnown = true;
        }
        if (LayOutStretch(layout, bytes, screenLineCount, measurer)) {
            bytes = kFirstSliceBytes;
        } else {
            bytes = std::min(bytes * 2, kLargestSliceBytes);
        }
    }
}

ScriptLayout LayoutScript(SeparatedScript script, RunStyle defaultStyle,
                          const LayoutSettings& settings, TextMeasurer& measurer) {
    ScriptLayout layout = StartLayout(std::move(script), defaultStyle, settings);
    ExtendLayout(layout, SIZE_MAX, measurer);
    return layout;
}

StyledSlice ScreenLineText(const ScriptLayout& layout, const ScreenLine& line) {
    StyledSlice slice;
    slice.text =
        std::string_view(layout.lines[line.sourceLine]).substr(line.begin, line.end - line.begin);
    slice.runs = RunsOf(layout, line.firstCharIndex, slice.text.size());
    slice.rightToLeft = line.rightToLeft;
    return slice;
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
    int32_t size = fontSize < 1 ? kDefaultFontSize : std::min(fontSize, kLargestFontSize);
    for (int32_t height = lineHeightAt(size); height > screenHeight && size > 1;
         height = lineHeightAt(size)) {
        // Line height grows about linearly with the size; the step of at least one point keeps
        // the search finite when the font's metrics do not.
        const int64_t scaled = int64_t{size} * std::max(screenHeight, 1) / height;
        size = static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, size - 1));
    }
    return size;
}
