#include "presenter/line_painter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include <new>

#include "presenter/utf8_text.h"
#include "script/qt_color.h"

namespace {

QFont FontAt(int32_t pointSize, bool bold, bool italic) {
    QFont font = QGuiApplication::font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Colour fringes of sub-pixel smoothing would sit on the wrong side once the picture is
    // mirrored, and would show colours that are neither text nor background.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

// Whole code points are drawn as they are; a stray byte is drawn as the replacement character.
QString CharacterText(std::string_view character) {
    const Utf8Char decoded = Utf8CharAt(character, 0);
    if (!decoded.valid || decoded.length != character.size()) return QString(QChar(0xFFFD));
    return QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size()));
}

uint64_t CharacterKey(std::string_view character) {
    uint64_t key = character.size();
    for (const char byte : character) key = (key << 8) | static_cast<unsigned char>(byte);
    return key;
}

}  // namespace

LinePainter::LinePainter(int32_t screenWidth, int32_t screenHeight, int32_t fontSize,
                         TColor backColor)
    : m_backColor(ToQColor(backColor)) {
    const QImage probe(1, 1, QImage::Format_RGB32);
    const auto lineHeightAt = [&probe](int32_t size) {
        return int32_t(QFontMetrics(FontAt(size, false, false), &probe)
                           .size(Qt::TextSingleLine, QStringLiteral("WQxyglZ"))
                           .height());
    };
    m_pointSize = FitFontSize(fontSize, screenHeight, lineHeightAt);
    m_lineHeight = std::max(1, lineHeightAt(m_pointSize));
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        StyledFont& styled = m_fonts[i];
        styled.font = FontAt(m_pointSize, (i & 1) != 0, (i & 2) != 0);
        styled.ascent = QFontMetrics(styled.font, &probe).ascent();
        styled.asciiAdvances.fill(-1);
    }
    m_image = QImage(std::max(screenWidth, 1), m_lineHeight, QImage::Format_RGB32);
    if (m_image.isNull()) throw std::bad_alloc();
}

LinePainter::StyledFont& LinePainter::FontOf(const RunStyle& style) {
    return m_fonts[(style.bold ? 1u : 0u) | (style.italic ? 2u : 0u)];
}

int32_t LinePainter::Advance(std::string_view character, const RunStyle& style) {
    StyledFont& styled = FontOf(style);
    const bool ascii = character.size() == 1 && static_cast<unsigned char>(character[0]) < 128;
    int32_t& cached =
        ascii ? styled.asciiAdvances[static_cast<unsigned char>(character[0])]
              : styled.otherAdvances.try_emplace(CharacterKey(character), -1).first->second;
    if (cached < 0) {
        cached = std::max(
            0, QFontMetrics(styled.font, &m_image).horizontalAdvance(CharacterText(character)));
    }
    return cached;
}

void LinePainter::DrawCharacter(QPainter& painter, std::string_view character,
                                const RunStyle& style, int64_t x) {
    // Runs are long and characters many: switch font and pen only where the run changes.
    if (m_painterStyle != style) {
        painter.setFont(FontOf(style).font);
        painter.setPen(ToQColor(style.color));
        m_painterStyle = style;
    }
    painter.drawText(QPointF(double(x), FontOf(style).ascent), CharacterText(character));
}

const QImage& LinePainter::Paint(const ScriptLayout& layout, const ScreenLine& line) {
    m_image.fill(m_backColor);
    QPainter painter(&m_image);
    m_painterStyle.reset();
    StyleCursor styles(layout.changes, layout.defaultStyle, line.firstCharIndex);
    const std::string_view text = layout.lines[line.sourceLine];
    // Glyphs may reach past their advance (italics), so a little beyond each edge still counts.
    const int64_t slack = 2 * int64_t{m_lineHeight};
    int64_t x = line.x;
    for (std::size_t pos = line.begin; pos < line.end && x < m_image.width() + slack;) {
        const std::string_view character = text.substr(pos, Utf8CharAt(text, pos).length);
        const RunStyle& style =
            styles.At(line.firstCharIndex + static_cast<int64_t>(pos - line.begin));
        const int32_t advance = Advance(character, style);
        if (x + advance > -slack && character != " ") DrawCharacter(painter, character, style, x);
        x += advance;
        pos += character.size();
    }
    return m_image;
}
