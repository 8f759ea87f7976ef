/*
 * Paints one screen line at a time into a single reused image the width of the screen and one line
 * tall. The constructor fits the point size to the screen height, measures line height and ascent
 * against a probe image and allocates the image. The measuring calls pass through to a shaper made
 * at the same size, so layout widths match what is painted. Paint returns a reference to that same
 * image each time, so its contents last only until the next call.
 */
#include "presenter/line_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <new>

#include "script/qt_color.h"

namespace {

int32_t FittedPointSize(int32_t fontSize, int32_t screenHeight) {
    const QImage probe(1, 1, QImage::Format_RGB32);
    return FitFontSize(fontSize, screenHeight, [&probe](int32_t size) {
        // Line height at a size is the height Qt gives for one line of sample text in the
        // presentation font, measured against a 1x1 raster image.
        return int32_t(QFontMetrics(PresentationFont(size), &probe)
                           .size(Qt::TextSingleLine, QStringLiteral("WQxyglZ"))
                           .height());
    });
}

}  // namespace

LinePainter::LinePainter(int32_t screenWidth, int32_t screenHeight, int32_t fontSize,
                         TColor backColor)
    : m_shaper(FittedPointSize(fontSize, screenHeight)),
      m_font(PresentationFont(FittedPointSize(fontSize, screenHeight))),
      m_backColor(ToQColor(backColor)) {
    const QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(m_font, &probe);
    m_pointSize = m_font.pointSize();
    // At least one pixel, so the image is never zero rows tall.
    m_lineHeight =
        std::max(1, metrics.size(Qt::TextSingleLine, QStringLiteral("WQxyglZ")).height());
    m_baseline = metrics.ascent();
    m_image = QImage(std::max(screenWidth, 1), m_lineHeight, QImage::Format_RGB32);
    // A null image means the allocation failed; the exception reaches LinePaintWorker, which
    // treats it as a failure.
    if (m_image.isNull()) throw std::bad_alloc();
}

int32_t LinePainter::Advance(std::string_view character, const RunStyle& style) {
    return m_shaper.Advance(character, style);
}

void LinePainter::MeasureUnits(const StyledSlice& slice, std::vector<TextUnit>& units) {
    m_shaper.MeasureUnits(slice, units);
}

int64_t LinePainter::ShapedWidth(const StyledSlice& slice) {
    return m_shaper.ShapedWidth(slice);
}

bool LinePainter::IsRightToLeft(std::string_view line) {
    return m_shaper.IsRightToLeft(line);
}

const QImage& LinePainter::Paint(const ScriptLayout& layout, const ScreenLine& line) {
    m_image.fill(m_backColor);
    // Glyphs may reach past their advance (italics), so a little beyond each edge still counts.
    const int64_t slack = 2 * int64_t{m_lineHeight};
    // Slices starting past the right edge plus the slack, and empty slices, stay background. With
    // a line height of 40 the slack is 80, so at width 1024 any x of 1104 or more draws nothing.
    if (line.x >= m_image.width() + slack || line.end == line.begin) return m_image;

    QTextLayout text;
    QTextLine shaped = LayOutSlice(text, ScreenLineText(layout, line), m_font);
    // Likewise a slice ending more than the slack left of the image is skipped.
    if (!shaped.isValid() || line.x + int64_t(shaped.naturalTextWidth()) < -slack) {
        return m_image;
    }
    // Every line keeps its baseline where the presentation's own face puts it, whatever
    // taller face the fallback of one of its characters brings in.
    shaped.setPosition(QPointF(0, m_baseline - shaped.ascent()));
    QPainter painter(&m_image);
    // x may be negative or extend past the right edge; QPainter clips drawing to the image.
    text.draw(&painter, QPointF(double(line.x), 0));
    return m_image;
}
