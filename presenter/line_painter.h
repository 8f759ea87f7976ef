#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <string_view>
#include <vector>

#include "presenter/core/line_layout.h"
#include "presenter/shaped_text.h"
#include "script/lookup_tables.h"

// LinePainter
// Draws screen lines into one reused line bitmap, ScreenWidth x LineHeight, in the
// application's default face at the script's point size. Each screen line is shaped as one
// line of text with Qt's text layout, every run in its colour and style, so right-to-left
// scripts read in order, letters join, and marks and emoji sequences draw as one. It is also
// the layout's measurer (through a TextShaper), so the layout and the drawing agree on every
// width. Needs a QGuiApplication; no OpenGL.
//
// Measuring and painting share no state: one thread may lay out while another paints, as
// long as each keeps to its own half. Paint reads only the layout's lines, changes and default
// style, which never change once the layout has started; hand it a copy of the ScreenLine
// rather than a reference into a layout that is still growing.
class LinePainter final : public TextMeasurer {
public:
    // The font size is fitted (FitFontSize): a size below 1 becomes the default size, and a
    // line is never taller than the screen. Throws std::bad_alloc when the line bitmap cannot
    // be made.
    LinePainter(int32_t screenWidth, int32_t screenHeight, int32_t fontSize, TColor backColor);

    int32_t LineHeight() const { return m_lineHeight; }
    int32_t PointSize() const { return m_pointSize; }
    // The background pixel as the line bitmap holds it.
    uint32_t BackgroundPixel() const { return m_backColor.rgb(); }

    int32_t Advance(std::string_view character, const RunStyle& style) override;
    void MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) override;
    bool ShapesText() const override { return true; }
    int64_t ShapedWidth(const StyledSlice& slice) override;
    bool IsRightToLeft(std::string_view line) override;

    // Paints one screen line of `layout`; the image stays valid until the next call.
    const QImage& Paint(const ScriptLayout& layout, const ScreenLine& line);

private:
    TextShaper m_shaper;  // the measuring half
    QFont m_font;         // the painting half's own copy
    int32_t m_baseline = 0;
    QImage m_image;
    QColor m_backColor;
    int32_t m_pointSize = 1;
    int32_t m_lineHeight = 1;
};
