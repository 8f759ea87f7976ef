#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "presenter/core/line_layout.h"

// Script text as Qt's text layout sees it: shaped, joined, reordered for right-to-left
// scripts, with font fallback for what the presentation's face lacks. The measuring for the
// layout and the painting of a line go through the same LayOutSlice(), so a line is drawn
// exactly as wide as it was measured.

// PresentationFont()
// The application's default face at `pointSize`, without sub-pixel smoothing: its colour
// fringes would sit on the wrong side once the picture is mirrored, and would show colours
// that are neither text nor background.
QFont PresentationFont(int32_t pointSize, bool bold = false, bool italic = false);

// UTF-8 text as UTF-16, with the byte each UTF-16 unit came from.
struct Utf16Text {
    QString text;
    std::vector<uint32_t> byteOf;  // one per UTF-16 unit, and the text's byte length at the end
};

// ToUtf16()
// A stray byte becomes U+FFFD, as it is drawn. Line and paragraph separators (U+2028, U+2029)
// become spaces: they would end Qt's line, and a screen line is already a line.
Utf16Text ToUtf16(std::string_view text);

// LayOutSlice()
// Lays `slice` out in `layout` as one unwrapped line in `font`, each run in its colour, bold
// and italic, in the line's direction, trailing spaces counted in its width, its left edge at
// x = 0. Returns that line.
QTextLine LayOutSlice(QTextLayout& layout, const StyledSlice& slice, const QFont& font);

// TextShaper
// Measures as LayOutSlice() draws: units are grapheme clusters, a candidate line's width is
// its shaped width rounded up, and the advances of units (each shaped on its own) only show
// the layout where to look. Holds fonts and caches of its own; not for two threads at once.
class TextShaper final : public TextMeasurer {
public:
    explicit TextShaper(int32_t pointSize);

    int32_t Advance(std::string_view character, const RunStyle& style) override;
    void MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) override;
    bool ShapesText() const override { return true; }
    int64_t ShapedWidth(const StyledSlice& slice) override;
    bool IsRightToLeft(std::string_view line) override;

private:
    struct StyledFont {
        QFont font;
        std::array<qreal, 128> asciiAdvances{};  // -1 until measured
        QHash<QString, qreal> otherAdvances;
    };

    StyledFont& FontOf(const RunStyle& style);
    qreal UnitAdvance(StyledFont& styled, const QString& text, qsizetype from, qsizetype length);

    QFont m_font;                        // the regular face lines are laid out in
    std::array<StyledFont, 4> m_styled;  // regular, bold, italic, bold italic
};
