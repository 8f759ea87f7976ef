#include "presenter/presenter_overlays.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "presenter/line_tiles.h"
#include "presenter/presentation.h"
#include "script/script_settings.h"

namespace {

// One picture in one texture, drawn pixel for pixel with its top-left corner at (x, y) of the
// frame's projection. OpenGL 1.1 wants power-of-two textures: the picture sits in the corner
// of the smallest one that holds it.
class OverlayTexture {
public:
    void Load(const QImage& picture) {
        Free();
        m_width = picture.width();
        m_height = picture.height();
        if (m_width == 0 || m_height == 0) return;
        QImage padded(PowerOfTwo(m_width), PowerOfTwo(m_height),
                      QImage::Format_RGBA8888_Premultiplied);
        padded.fill(Qt::transparent);
        QPainter(&padded).drawImage(0, 0, picture);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, padded.width(), padded.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, padded.constBits());
        m_sRight = float(m_width) / float(padded.width());
        m_tBottom = float(m_height) / float(padded.height());
    }

    void Draw(double x, double y) const {
        if (m_texture == 0) return;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2d(x, y);
        glTexCoord2f(0, m_tBottom);
        glVertex2d(x, y + m_height);
        glTexCoord2f(m_sRight, m_tBottom);
        glVertex2d(x + m_width, y + m_height);
        glTexCoord2f(m_sRight, 0);
        glVertex2d(x + m_width, y);
        glEnd();
    }

    void Free() {
        if (m_texture != 0) glDeleteTextures(1, &m_texture);
        m_texture = 0;
    }

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

private:
    static int32_t PowerOfTwo(int32_t size) {
        int32_t power = 1;
        while (power < size) power *= 2;
        return power;
    }

    GLuint m_texture = 0;
    int32_t m_width = 0, m_height = 0;
    float m_sRight = 1, m_tBottom = 1;
};

// What a texture was made from, so it is made again only when that changes.
struct NoticeKey {
    long speed;
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const NoticeKey&) const = default;
};

struct CueKey {
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const CueKey&) const = default;
};

ReadingCue s_cue;
OverlayTexture s_notice;
std::optional<NoticeKey> s_noticeKey;
OverlayTexture s_cueTexture;
std::optional<CueKey> s_cueKey;

QColor QColorOf(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

QColor OutlineFor(TColor color) {
    const int luma = (RedOf(color) * 299 + GreenOf(color) * 587 + BlueOf(color) * 114) / 1000;
    return luma >= 128 ? Qt::black : Qt::white;
}

// Fills `shape` in the font colour over a contrasting outline.
void PaintOutlined(QImage& image, const QPainterPath& shape, TColor fontColor, qreal outline) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(shape, QPen(OutlineFor(fontColor), outline * 2, Qt::SolidLine, Qt::RoundCap,
                                   Qt::RoundJoin));
    painter.fillPath(shape, QColorOf(fontColor));
}

int32_t NoticePixelSize(int32_t screenHeight) {
    return std::max(12, screenHeight / 27);
}

void DrawNotice() {
    const NoticeKey key{std::lround(Scroll.Speed), ScriptSettings.FontColor, ScreenHeight};
    if (s_noticeKey != key) {
        s_notice.Load(SpeedNoticeImage(QString::fromStdString(SpeedNoticeText(Scroll.Speed)),
                                       key.fontColor, ScreenHeight));
        s_noticeKey = key;
    }
    const int32_t margin = NoticePixelSize(ScreenHeight) / 2;
    s_notice.Draw(ScreenWidth - margin - s_notice.width(), margin);
}

void DrawCue() {
    const CueKey key{ScriptSettings.FontColor, ScreenHeight};
    if (s_cueKey != key) {
        s_cueTexture.Load(ReadingCueImage(key.fontColor, ScreenHeight));
        s_cueKey = key;
    }
    // At 0 % or 100 % the triangle still shows whole, against the edge.
    const int32_t half = s_cueTexture.height() / 2;
    const int32_t middle =
        std::clamp(int32_t(int64_t(ScreenHeight) * std::clamp(s_cue.heightPercent, 0, 100) / 100),
                   half, std::max(half, ScreenHeight - half));
    s_cueTexture.Draw(0, middle - s_cueTexture.height() / 2);
}

}  // namespace

void UseReadingCue(ReadingCue cue) {
    s_cue = cue;
}

QImage SpeedNoticeImage(const QString& text, TColor fontColor, int32_t screenHeight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(NoticePixelSize(screenHeight));
    font.setBold(true);
    const qreal outline = std::max(2, NoticePixelSize(screenHeight) / 12);
    const QFontMetrics metrics(font);
    const int pad = int(outline) + 2;
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath shape;
    shape.addText(pad, pad + metrics.ascent(), font, text);
    PaintOutlined(image, shape, fontColor, outline);
    return image;
}

QImage ReadingCueImage(TColor fontColor, int32_t screenHeight) {
    const int32_t size = std::max(10, screenHeight / 36);
    const qreal outline = std::max(1, size / 12);
    const int pad = int(outline) + 1;
    QImage image(size + 2 * pad, size + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath shape;
    shape.moveTo(pad, pad);
    shape.lineTo(pad + size, pad + size / 2.0);
    shape.lineTo(pad, pad + size);
    shape.closeSubpath();
    PaintOutlined(image, shape, fontColor, outline);
    return image;
}

void DrawOverlays() {
    const bool notice = Scroll.SpeedNoticeLeft > 0;
    if (!notice && !s_cue.shown) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    // Over the lines whatever their depth; the pictures carry premultiplied alpha.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (s_cue.shown) DrawCue();
    if (notice) DrawNotice();
    glPopAttrib();
}

void FreeOverlays() {
    s_notice.Free();
    s_noticeKey.reset();
    s_cueTexture.Free();
    s_cueKey.reset();
}
