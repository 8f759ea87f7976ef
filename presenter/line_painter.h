#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "presenter/line_layout.h"
#include "script/lookup_tables.h"

// LinePainter
// Draws screen lines into one reused line bitmap, ScreenWidth x LineHeight, in the
// application's default font face at the script's point size, one character at a time in the
// colour and style of its run. It is also the layout's measurer, so the layout and the drawing
// agree on every advance. Needs a QGuiApplication; no OpenGL.
class LinePainter final : public TextMeasurer {
public:
    // The font size is fitted (FitFontSize) so that the size is at least 1 and a line is never
    // taller than the screen. Throws std::bad_alloc when the line bitmap cannot be made.
    LinePainter(int32_t screenWidth, int32_t screenHeight, int32_t fontSize, TColor backColor);

    int32_t LineHeight() const { return m_lineHeight; }
    int32_t PointSize() const { return m_pointSize; }
    // The background pixel as the line bitmap holds it.
    uint32_t BackgroundPixel() const { return m_backColor.rgb(); }

    int32_t Advance(std::string_view character, const RunStyle& style) override;

    // Paints one screen line of `layout`; the image stays valid until the next call.
    const QImage& Paint(const ScriptLayout& layout, const ScreenLine& line);

private:
    struct StyledFont {
        QFont font;
        int32_t ascent = 0;
        std::array<int32_t, 128> asciiAdvances{};  // -1 until measured
        std::unordered_map<uint64_t, int32_t> otherAdvances;
    };

    StyledFont& FontOf(const RunStyle& style);
    void DrawCharacter(QPainter& painter, std::string_view character, const RunStyle& style,
                       int64_t x);

    std::array<StyledFont, 4> m_fonts;       // regular, bold, italic, bold italic
    std::optional<RunStyle> m_painterStyle;  // what the painter of the line in hand is set to
    QImage m_image;
    QColor m_backColor;
    int32_t m_pointSize = 1;
    int32_t m_lineHeight = 1;
};
