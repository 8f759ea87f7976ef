#include "presenter/shaped_text.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextOption>

#include <cmath>
#include <utility>
#include <vector>

#include "presenter/core/utf8_text.h"
#include "script/qt_color.h"

namespace {

// Wider than any line the layout measures, and within what Qt's fixed-point widths hold.
constexpr qreal kUnlimitedWidth = 8.0e6;

// Cached advances of units other than ASCII are dropped beyond this many per style.
constexpr std::size_t kMaxCachedAdvances = 1 << 14;

// A grapheme cluster may be made as long as one likes: a letter under 100,000 accents, thousands
// of emoji joined by ZWJ. Shaping one costs time in proportion to its length at every
// measurement and paint, which would hold up the first frame (and Esc) for seconds. No writing
// system needs more UTF-16 units than this in one cluster; a longer one is drawn and measured
// as its first units only. Its bytes stay in the script.
constexpr qsizetype kLongestCluster = 32;

// Where the shown part of the cluster from `start` to `end` ends.
qsizetype ShownEnd(const QString& text, qsizetype start, qsizetype end) {
    if (end - start <= kLongestCluster) return end;
    qsizetype cut = start + kLongestCluster;
    if (text[cut].isLowSurrogate()) --cut;  // never between the halves of a pair
    return cut;
}

// The text with every cluster cut to what is shown; byteOf follows the units kept. Text without
// such a cluster is left as it is, uncopied.
void CutLongClusters(Utf16Text& converted) {
    if (converted.text.size() <= kLongestCluster) return;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, converted.text);
    std::vector<std::pair<qsizetype, qsizetype>> hidden;  // [from, to) of each cut cluster
    for (qsizetype start = 0; start < converted.text.size();) {
        const qsizetype end = graphemes.toNextBoundary();
        const qsizetype shownEnd = ShownEnd(converted.text, start, end);
        if (shownEnd != end) hidden.emplace_back(shownEnd, end);
        start = end;
    }
    if (hidden.empty()) return;

    Utf16Text shown;
    qsizetype from = 0;
    hidden.emplace_back(converted.text.size(), converted.text.size());
    for (const auto& [cutFrom, cutTo] : hidden) {
        shown.text.append(QStringView(converted.text).mid(from, cutFrom - from));
        shown.byteOf.insert(shown.byteOf.end(), converted.byteOf.begin() + from,
                            converted.byteOf.begin() + cutFrom);
        from = cutTo;
    }
    shown.byteOf.push_back(converted.byteOf.back());
    converted = std::move(shown);
}

QTextCharFormat FormatOf(const RunStyle& style) {
    QTextCharFormat format;
    format.setForeground(ToQColor(style.color));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    return format;
}

}  // namespace

QFont PresentationFont(int32_t pointSize, bool bold, bool italic) {
    QFont font = QGuiApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

Utf16Text ToUtf16(std::string_view text) {
    Utf16Text converted;
    converted.text.reserve(static_cast<qsizetype>(text.size()));
    converted.byteOf.reserve(text.size() + 1);
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = CodePointAt(text, pos);
        if (codePoint == U'\u2028' || codePoint == U'\u2029') codePoint = U' ';
        if (QChar::requiresSurrogates(codePoint)) {
            converted.text += QChar(QChar::highSurrogate(codePoint));
            converted.text += QChar(QChar::lowSurrogate(codePoint));
            converted.byteOf.push_back(static_cast<uint32_t>(pos));
        } else {
            converted.text += QChar(char16_t(codePoint));
        }
        converted.byteOf.push_back(static_cast<uint32_t>(pos));
        pos += Utf8CharAt(text, pos).length;
    }
    converted.byteOf.push_back(static_cast<uint32_t>(text.size()));
    return converted;
}

QTextLine LayOutSlice(QTextLayout& layout, const StyledSlice& slice, const QFont& font) {
    Utf16Text converted = ToUtf16(slice.text);
    CutLongClusters(converted);
    layout.setText(converted.text);
    layout.setFont(font);

    QList<QTextLayout::FormatRange> formats;
    qsizetype unit = 0;
    std::size_t runEnd = 0;
    for (const StyleSpan& run : slice.runs) {
        runEnd += run.length;
        const qsizetype start = unit;
        while (unit < converted.text.size() && converted.byteOf[std::size_t(unit)] < runEnd) {
            ++unit;
        }
        if (unit > start) formats.append({int(start), int(unit - start), FormatOf(run.style)});
    }
    layout.setFormats(formats);

    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(slice.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The layout places the line; within it the text starts at its left edge either way.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);

    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(kUnlimitedWidth);
    layout.endLayout();
    return line;
}

TextShaper::TextShaper(int32_t pointSize) : m_font(PresentationFont(pointSize)) {
    for (std::size_t i = 0; i < m_styled.size(); ++i) {
        m_styled[i].font = PresentationFont(pointSize, (i & 1) != 0, (i & 2) != 0);
        m_styled[i].asciiAdvances.fill(-1);
    }
}

TextShaper::StyledFont& TextShaper::FontOf(const RunStyle& style) {
    return m_styled[(style.bold ? 1u : 0u) | (style.italic ? 2u : 0u)];
}

qreal TextShaper::UnitAdvance(StyledFont& styled, const QString& text, qsizetype from,
                              qsizetype length) {
    const char16_t first = text[from].unicode();
    if (length == 1 && first < 128) {
        qreal& cached = styled.asciiAdvances[first];
        if (cached < 0) cached = QFontMetricsF(styled.font).horizontalAdvance(text[from]);
        return cached;
    }
    const QString unit = text.mid(from, length);
    if (const auto found = styled.otherAdvances.constFind(unit);
        found != styled.otherAdvances.constEnd()) {
        return *found;
    }
    if (std::size_t(styled.otherAdvances.size()) >= kMaxCachedAdvances) {
        styled.otherAdvances.clear();
    }
    const qreal advance = QFontMetricsF(styled.font).horizontalAdvance(unit);
    styled.otherAdvances.insert(unit, advance);
    return advance;
}

int32_t TextShaper::Advance(std::string_view character, const RunStyle& style) {
    const QString text = ToUtf16(character).text;
    return int32_t(std::lround(UnitAdvance(FontOf(style), text, 0, text.size())));
}

void TextShaper::MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) {
    const Utf16Text converted = ToUtf16(slice.text);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, converted.text);
    std::size_t run = 0, runEnd = slice.runs.empty() ? slice.text.size() : slice.runs[0].length;
    // Advances add up unrounded, and each unit gets the step of the rounded sum: no drift.
    qreal pen = 0;
    for (qsizetype start = 0; start < converted.text.size();) {
        const qsizetype end = graphemes.toNextBoundary();
        const std::size_t byte = converted.byteOf[std::size_t(start)];
        const std::size_t byteEnd = converted.byteOf[std::size_t(end)];
        while (byte >= runEnd && run + 1 < slice.runs.size()) runEnd += slice.runs[++run].length;
        const RunStyle style = slice.runs.empty() ? RunStyle{} : slice.runs[run].style;
        const qreal before = pen;
        pen += UnitAdvance(FontOf(style), converted.text, start,
                           ShownEnd(converted.text, start, end) - start);
        units.push_back({static_cast<uint32_t>(byteEnd - byte),
                         byteEnd - byte == 1 && slice.text[byte] == ' ',
                         int32_t(std::lround(pen) - std::lround(before))});
        start = end;
    }
}

int64_t TextShaper::ShapedWidth(const StyledSlice& slice) {
    if (slice.text.empty()) return 0;
    QTextLayout layout;
    const QTextLine line = LayOutSlice(layout, slice, m_font);
    // Rounded up, so that a line that fits keeps all its ink within the margins.
    return line.isValid() ? int64_t(std::ceil(line.naturalTextWidth() - 1.0 / 64)) : 0;
}

bool TextShaper::IsRightToLeft(std::string_view line) {
    for (std::size_t pos = 0; pos < line.size(); pos += Utf8CharAt(line, pos).length) {
        // Plain ASCII decides quickly: a letter is left to right, the rest is not strong.
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (byte < 0x80) {
            if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') return false;
            continue;
        }
        switch (QChar::direction(char32_t(CodePointAt(line, pos)))) {
            case QChar::DirL:
                return false;
            case QChar::DirR:
            case QChar::DirAL:
                return true;
            default:
                break;
        }
    }
    return false;
}
