/*
 * Builds the pictures drawn over the scrolling lines (clock, speed notice, countdown and reading
 * cue), uploads them into textures and places and draws them in screen pixels. Each Place function
 * compares a key of what the picture shows (text, colour, screen height) with the key of the
 * loaded texture and rebuilds the texture only when they differ, so placing every frame costs
 * little. PlaceOverlays returns the rectangles with a value for what each one shows, for frame
 * planning. DrawOverlays places them again in the same order and draws the edge bands, then the
 * textures. All texture work needs the presentation's GL context to be current.
 */
#include "presenter/presenter_overlays.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "presenter/core/overlay_bands.h"
#include "presenter/overlay_texts.h"
#include "presenter/presentation.h"
#include "presenter/presentation_timers.h"
#include "presenter/progress_overlay.h"
#include "script/qt_color.h"

namespace {

// Picks the outline by weighted brightness: yellow (255,255,0) gives (76245+149685)/1000 = 225, so
// a black outline; pure blue gives 29, so white.
QColor OutlineFor(TColor color) {
    const int luma = (RedOf(color) * 299 + GreenOf(color) * 587 + BlueOf(color) * 114) / 1000;
    return luma >= 128 ? Qt::black : Qt::white;
}

// Fills `shape` in the font colour over a contrasting outline.
void PaintOutlined(QImage& image, const QPainterPath& shape, TColor fontColor, qreal outline) {
    // The stroke is painted before the fill and is twice `outline` wide, so the fill hides its
    // inner half and `outline` pixels show outside the shape.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(shape, QPen(OutlineFor(fontColor), outline * 2, Qt::SolidLine, Qt::RoundCap,
                                   Qt::RoundJoin));
    painter.fillPath(shape, ToQColor(fontColor));
}

// A 1080-row screen gives 40 pixels; below 324 rows the 12-pixel floor holds.
int32_t NoticePixelSize(int32_t screenHeight) {
    return std::max(12, screenHeight / 27);
}

// The clock's top-left corner in its corner of the picture.
QPoint ClockPlace(ClockCorner corner, const OverlayTexture& clock, int32_t screenWidth,
                  int32_t screenHeight, int32_t margin) {
    // The margin is measured from the picture's edges to the clock's outer sides.
    const bool right = corner == ClockCorner::kTopRight || corner == ClockCorner::kBottomRight;
    const bool bottom = corner == ClockCorner::kBottomLeft || corner == ClockCorner::kBottomRight;
    return {right ? screenWidth - margin - clock.width() : margin,
            bottom ? screenHeight - margin - clock.height() : margin};
}

// Makes the clock's texture when its text changed; returns where it goes.
OverlayArea PlaceClock(Presentation& presentation) {
    Overlays& overlays = presentation.overlays;
    const TextKey key{ClockOverlayText(presentation), presentation.ScriptSettings.FontColor,
                      presentation.ScreenHeight};
    // Load frees the texture held before, so only one clock texture exists at a time.
    if (overlays.clockKey != key) {
        overlays.clock.Load(
            SpeedNoticeImage(QString::fromStdString(key.text), key.fontColor, key.screenHeight));
        overlays.clockKey = key;
    }
    const QPoint at =
        ClockPlace(presentation.timers.clock, overlays.clock, presentation.ScreenWidth,
                   presentation.ScreenHeight, NoticePixelSize(presentation.ScreenHeight) / 2);
    // The second value is the hash of the clock's text, so a new time counts as a change even when
    // the rectangle keeps its size.
    return {{at.x(), at.y(), overlays.clock.width(), overlays.clock.height()},
            static_cast<int64_t>(std::hash<std::string>{}(key.text))};
}

// Makes the countdown's texture when its number changed; returns where it goes.
OverlayArea PlaceCountdown(Presentation& presentation) {
    Overlays& overlays = presentation.overlays;
    const int32_t number = presentation.timers.countdown.Number();
    const TextKey key{std::to_string(number), presentation.ScriptSettings.FontColor,
                      presentation.ScreenHeight};
    if (overlays.countdownKey != key) {
        overlays.countdown.Load(CountdownImage(number, key.fontColor, key.screenHeight));
        overlays.countdownKey = key;
    }
    const int32_t width = overlays.countdown.width();
    const int32_t height = overlays.countdown.height();
    // Centred by integer division; an odd leftover pixel goes to the right and bottom.
    return {{(presentation.ScreenWidth - width) / 2, (presentation.ScreenHeight - height) / 2,
             width, height},
            number};
}

// Makes the notice's texture when the speed or pace it shows changed; returns where it goes.
OverlayArea PlaceNotice(Presentation& presentation) {
    Overlays& overlays = presentation.overlays;
    const double speed = presentation.Scroll.Speed;
    const std::optional<double> pace = presentation.Scroll.Pace;
    const std::optional<double> wordsPerMinute =
        pace ? pace : PresentationWordsPerMinute(presentation);
    const int32_t screenHeight = presentation.ScreenHeight;
    // Speed and words per minute are rounded before comparing, so 3.4 and 3.45 share one texture;
    // -1 stands for no words-per-minute figure.
    const NoticeKey key{std::lround(speed), wordsPerMinute ? std::lround(*wordsPerMinute) : -1,
                        pace.has_value(), presentation.ScriptSettings.FontColor, screenHeight};
    if (overlays.noticeKey != key) {
        const QString text =
            pace ? HeldPaceOverlayWords(*pace, speed) : PaceOverlayWords(speed, wordsPerMinute);
        overlays.notice.Load(SpeedNoticeImage(text, key.fontColor, screenHeight));
        overlays.noticeKey = key;
    }
    const int32_t margin = NoticePixelSize(screenHeight) / 2;
    // Under a clock in the same corner.
    const bool clockAbove = presentation.timers.clock == ClockCorner::kTopRight;
    const int32_t top = clockAbove ? margin + overlays.clock.height() + margin : margin;
    const int32_t width = overlays.notice.width();
    // Speed 3 and 150 words per minute give 300150; with no figure, 3 gives 299999.
    return {{presentation.ScreenWidth - margin - width, top, width, overlays.notice.height()},
            key.speed * 100000 + key.wordsPerMinute};
}

// Makes the cue's texture when its colour or size changed; returns where it goes.
OverlayArea PlaceCue(Presentation& presentation) {
    Overlays& overlays = presentation.overlays;
    const int32_t screenHeight = presentation.ScreenHeight;
    const CueKey key{presentation.ScriptSettings.FontColor, screenHeight};
    if (overlays.cueKey != key) {
        overlays.cueTexture.Load(ReadingCueImage(key.fontColor, screenHeight));
        overlays.cueKey = key;
    }
    // At 0 % or 100 % the triangle still shows whole, against the edge.
    const int32_t half = overlays.cueTexture.height() / 2;
    const int32_t percent = std::clamp(overlays.cue.heightPercent, 0, 100);
    // At 1080 rows the cue is 36 high, so half is 18: 0 % clamps the middle to 18 (top 0), 50 %
    // gives 540 (top 522). The max keeps the bounds ordered on a screen shorter than the cue.
    const int32_t middle = std::clamp(int32_t(int64_t(screenHeight) * percent / 100), half,
                                      std::max(half, screenHeight - half));
    return {{0, middle - overlays.cueTexture.height() / 2, overlays.cueTexture.width(),
             overlays.cueTexture.height()},
            percent};
}

// Smallest power of two not below `size`: 300 gives 512, 1 or less gives 1.
int32_t PowerOfTwo(int32_t size) {
    int32_t power = 1;
    while (power < size) power *= 2;
    return power;
}

}  // namespace

QImage OutlinedTextImage(const QString& text, TColor fontColor, int32_t pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    // A 40-pixel font gives an outline of 3 and a pad of 5, so the image is 10 pixels wider and
    // higher than the text.
    const qreal outline = std::max(2, pixelSize / 12);
    const QFontMetrics metrics(font);
    const int pad = int(outline) + 2;
    QImage image(metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath shape;
    // The text's baseline sits one ascent below the pad, so its tallest glyphs start at the pad.
    shape.addText(pad, pad + metrics.ascent(), font, text);
    PaintOutlined(image, shape, fontColor, outline);
    return image;
}

// An empty picture leaves the texture at 0, and Draw then draws nothing.
void OverlayTexture::Load(const QImage& picture) {
    Free();
    m_width = picture.width();
    m_height = picture.height();
    if (m_width == 0 || m_height == 0) return;
    // The picture is copied into the top-left of a power-of-two image; RGBA8888 keeps bytes in the
    // order GL_RGBA with GL_UNSIGNED_BYTE reads, and the alpha stays premultiplied for
    // DrawOverlays' blend.
    QImage padded(PowerOfTwo(m_width), PowerOfTwo(m_height), QImage::Format_RGBA8888_Premultiplied);
    padded.fill(Qt::transparent);
    QPainter(&padded).drawImage(0, 0, picture);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    m_texture = texture;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Nearest filtering, since the quad maps one texel to one pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, padded.width(), padded.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, padded.constBits());
    // Texture coordinates reach only the picture's part of the padded image: 300 wide in 512 gives
    // 0.586.
    m_sRight = float(m_width) / float(padded.width());
    m_tBottom = float(m_height) / float(padded.height());
}

// The first image row is at t = 0 and is drawn at `y`, the top under the frame's projection;
// blending and texture mode come from the caller.
void OverlayTexture::Draw(double x, double y) const {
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

// Safe to call twice or on an empty texture: only a non-zero name is deleted.
void OverlayTexture::Free() {
    if (m_texture != 0) {
        const GLuint texture = m_texture;
        glDeleteTextures(1, &texture);
    }
    m_texture = 0;
}

QImage SpeedNoticeImage(const QString& text, TColor fontColor, int32_t screenHeight) {
    return OutlinedTextImage(text, fontColor, NoticePixelSize(screenHeight));
}

QImage CountdownImage(int32_t number, TColor fontColor, int32_t screenHeight) {
    // A third of the screen's height, 360 pixels at 1080 rows, and never below 24.
    return OutlinedTextImage(QString::number(number), fontColor, std::max(24, screenHeight / 3));
}

namespace {

// The cue's triangle is `size` pixels wide and high, with `pad` pixels round it for its outline.
struct CueMeasures {
    int32_t size;
    int32_t outline;
    int32_t pad;
};

CueMeasures CueMeasuresFor(int32_t screenHeight) {
    // At 1080 rows: size 30, outline 2, pad 3, so the image is 36 pixels square.
    const int32_t size = std::max(10, screenHeight / 36);
    const int32_t outline = std::max(1, size / 12);
    return {size, outline, outline + 1};
}

}  // namespace

QImage ReadingCueImage(TColor fontColor, int32_t screenHeight) {
    const auto [size, outline, pad] = CueMeasuresFor(screenHeight);
    QImage image(size + 2 * pad, size + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainterPath shape;
    shape.moveTo(pad, pad);
    // A triangle pointing right, its tip at half its height.
    shape.lineTo(pad + size, pad + size / 2.0);
    shape.lineTo(pad, pad + size);
    shape.closeSubpath();
    PaintOutlined(image, shape, fontColor, outline);
    return image;
}

// Matches the image ReadingCueImage makes: 36 at 1080 rows.
int32_t ReadingCueWidth(int32_t screenHeight) {
    const CueMeasures measures = CueMeasuresFor(screenHeight);
    return measures.size + 2 * measures.pad;
}

namespace {

// The overlays at the picture's top and bottom edges, each placed (see OverlayBands()).
std::vector<OverlayArea> PlaceEdgeOverlays(Presentation& presentation) {
    std::vector<OverlayArea> areas;
    // Clock, progress, notice: the order BandsFor and PlaceOverlays pass on.
    if (presentation.timers.clock != ClockCorner::kOff) areas.push_back(PlaceClock(presentation));
    if (const std::optional<OverlayArea> progress = PlaceProgress(presentation)) {
        areas.push_back(*progress);
    }
    if (presentation.Scroll.SpeedNoticeLeft > 0) areas.push_back(PlaceNotice(presentation));
    return areas;
}

// The bands kept for the edge overlays `edge`, the overlays' margin beyond them.
std::vector<PixelRect> BandsFor(const Presentation& presentation,
                                const std::vector<OverlayArea>& edge) {
    std::vector<PixelRect> rects;
    for (const OverlayArea& area : edge) rects.push_back(area.rect);
    // Half the notice's font size as margin, the same margin ClockPlace and PlaceNotice use.
    return OverlayBands(rects, presentation.ScreenWidth, presentation.ScreenHeight,
                        NoticePixelSize(presentation.ScreenHeight) / 2);
}

// Fills `band` with the background colour, over the lines drawn there.
void DrawBand(const PixelRect& band, TColor backColor) {
    // Texturing and blending go off so glRecti fills with the plain background colour;
    // DrawOverlays turns both on again afterwards.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3ub(RedOf(backColor), GreenOf(backColor), BlueOf(backColor));
    glRecti(band.x, band.y, band.x + band.width, band.y + band.height);
}

}  // namespace

std::vector<OverlayArea> PlaceOverlays(Presentation& presentation) {
    std::vector<OverlayArea> areas;
    if (presentation.Scroll.Blank) return areas;
    const std::vector<OverlayArea> edge = PlaceEdgeOverlays(presentation);
    // The order they are drawn in: the bands, the cue, the clock, the notice (under a clock in
    // its corner), the countdown.
    for (const PixelRect& band : BandsFor(presentation, edge)) {
        // The value packs the band's top into the high 32 bits and its height into the low ones:
        // top 1020, height 60 gives 1020 << 32 | 60.
        areas.push_back({band, int64_t(band.y) << 32 | band.height});
    }
    if (presentation.overlays.cue.shown) areas.push_back(PlaceCue(presentation));
    areas.insert(areas.end(), edge.begin(), edge.end());
    // The countdown comes last, so it is drawn over everything else.
    if (presentation.timers.countdown.Running()) areas.push_back(PlaceCountdown(presentation));
    return areas;
}

void DrawOverlays(Presentation& presentation) {
    const bool notice = presentation.Scroll.SpeedNoticeLeft > 0;
    const bool cue = presentation.overlays.cue.shown;
    const bool countdown = presentation.timers.countdown.Running();
    const bool clock = presentation.timers.clock != ClockCorner::kOff;
    const bool progress = presentation.progress.display != ProgressDisplay::kOff;
    // With no overlay on, nothing is pushed or drawn, and the bands are not drawn either.
    if (!notice && !cue && !countdown && !clock && !progress) return;
    // Saves the enables, blend, colour and texture state so the frame's state from
    // SetupRenderState returns after the overlays.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    // Placement runs again here; the keys keep the textures from being rebuilt within one frame.
    for (const PixelRect& band : BandsFor(presentation, PlaceEdgeOverlays(presentation))) {
        DrawBand(band, presentation.ScriptSettings.BackColor);
    }
    // The frame's state (SetupRenderState) draws opaque textures; the pictures carry
    // premultiplied alpha and blend over the lines.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The pictures hold premultiplied alpha, so the source counts in full and the lines behind are
    // scaled by the remaining transparency.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // REPLACE takes the texture's colours as they are, whatever the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Overlays& overlays = presentation.overlays;
    // In the order PlaceOverlays gives them: the notice is placed under the clock's picture.
    if (cue) {
        const PixelRect at = PlaceCue(presentation).rect;
        overlays.cueTexture.Draw(at.x, at.y);
    }
    if (clock) {
        const PixelRect at = PlaceClock(presentation).rect;
        overlays.clock.Draw(at.x, at.y);
    }
    if (progress) DrawProgress(presentation);
    if (notice) {
        const PixelRect at = PlaceNotice(presentation).rect;
        overlays.notice.Draw(at.x, at.y);
    }
    if (countdown) {
        const PixelRect at = PlaceCountdown(presentation).rect;
        overlays.countdown.Draw(at.x, at.y);
    }
    glPopAttrib();
}

// Clearing each key along with its texture makes the next placement rebuild the texture.
void FreeOverlays(Overlays& overlays) {
    overlays.notice.Free();
    overlays.noticeKey.reset();
    overlays.cueTexture.Free();
    overlays.cueKey.reset();
    overlays.countdown.Free();
    overlays.countdownKey.reset();
    overlays.clock.Free();
    overlays.clockKey.reset();
}
