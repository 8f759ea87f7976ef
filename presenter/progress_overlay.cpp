/*
 * Makes and places the small progress display at the lower right: the bar or the time left, chosen
 * by the overlay's display setting. PlaceProgress makes the texture through Provide, which reloads
 * it only when its ProgressKey changes, and then returns the corner rectangle. DrawProgress draws
 * that texture at the rectangle. FreeProgress resets the key as well, so the next placing makes
 * the texture again. The bar's width is measured once per screen height and kept in the overlay.
 */
#include "presenter/progress_overlay.h"

#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>

#include "presenter/core/reading_position.h"
#include "presenter/core/timer_texts.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation.h"
#include "presenter/presentation_timers.h"
#include "script/qt_color.h"

namespace {

// The display is small: about half the height of the speed notice.
int32_t ProgressPixelSize(int32_t screenHeight) {
    // For example, a 1080-pixel screen gives 24 pixels; below 450 pixels the size stays at 10.
    return std::max(10, screenHeight / 45);
}

int32_t Margin(int32_t screenHeight) {
    return ProgressPixelSize(screenHeight) / 2;
}

// The longest time the display shows, at its size: the strip is made wide enough for it.
int32_t WidestTextWidth(int32_t screenHeight) {
    return OutlinedTextImage(QStringLiteral("8:88:88"), 0, ProgressPixelSize(screenHeight)).width();
}

// barWidthFor starts at 0, so the first call always measures, and a new screen height measures
// again.
int32_t BarWidth(ProgressOverlay& progress, int32_t screenHeight) {
    if (progress.barWidthFor != screenHeight) {
        progress.barWidth = WidestTextWidth(screenHeight);
        progress.barWidthFor = screenHeight;
    }
    return progress.barWidth;
}

double ReadSoFar(const Presentation& presentation) {
    return ReadShare(presentation.Scroll.ScrollPosition, PresentationLineCount(presentation),
                     presentation.LineHeight, presentation.ScreenHeight,
                     PresentationReadingLine(presentation));
}

// Makes the texture for `key` when it changed, with `make`.
template <typename Make>
void Provide(ProgressOverlay& progress, const ProgressKey& key, Make make) {
    // An empty key, as after FreeProgress, never matches, so the texture is made.
    if (progress.key == key) return;
    progress.texture.Load(make());
    progress.key = key;
}

}  // namespace

int32_t ProgressStripWidth(int32_t screenHeight) {
    // On a 1080-pixel screen this is the widest time's width plus 2 × 12.
    return WidestTextWidth(screenHeight) + 2 * Margin(screenHeight);
}

QImage ProgressBarImage(double share, int32_t width, int32_t height, TColor fontColor) {
    // At least 3×3, so the outline always leaves an inside of one pixel or more.
    QImage image(std::max(width, 3), std::max(height, 3), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QColor color = ToQColor(fontColor);
    painter.setPen(color);
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    const int inside = image.width() - 2;
    // Clamped so the fill stays inside the outline. For example, width 100 and share 0.5 give 98
    // inside and 49 filled.
    const int filled = int(std::lround(std::clamp(share, 0.0, 1.0) * inside));
    painter.fillRect(1, 1, filled, image.height() - 2, color);
    return image;
}

std::optional<OverlayArea> PlaceProgress(Presentation& presentation) {
    ProgressOverlay& progress = presentation.progress;
    if (progress.display == ProgressDisplay::kOff) return std::nullopt;
    const int32_t screenHeight = presentation.ScreenHeight;
    const int32_t margin = Margin(screenHeight);
    const TColor fontColor = presentation.ScriptSettings.FontColor;
    if (progress.display == ProgressDisplay::kBar) {
        const int32_t width = BarWidth(progress, screenHeight);
        const int32_t height = ProgressPixelSize(screenHeight) / 2;
        const double share = ReadSoFar(presentation);
        // Uses the same rounding as ProgressBarImage, so the key changes only when the drawn fill
        // gains or loses a pixel.
        const int64_t filled = std::lround(share * (width - 2));
        Provide(progress, {filled, fontColor, screenHeight},
                [&] { return ProgressBarImage(share, width, height, fontColor); });
    } else {
        // At the current speed, also while the text holds: a pause does not make it unknown.
        const ScrollState& scroll = presentation.Scroll;
        const std::optional<double> left = RemainingSeconds(
            scroll.ScrollPosition, PresentationLineCount(presentation), presentation.LineHeight,
            screenHeight, PresentationReadingLine(presentation), scroll.Speed, scroll.Direction,
            false);
        // Floored so the text is remade once a second; -1 stands for an unknown time, shown as
        // "--:--".
        const int64_t seconds = left ? int64_t(std::floor(*left)) : -1;
        Provide(progress, {seconds, fontColor, screenHeight}, [&] {
            const QString text = left ? QString::fromStdString(DurationText(*left)) : "--:--";
            return OutlinedTextImage(text, fontColor, ProgressPixelSize(screenHeight));
        });
    }
    const OverlayTexture& texture = progress.texture;
    // Above a clock in the same corner.
    const bool clockBelow = presentation.timers.clock == ClockCorner::kBottomRight;
    // Uses the clock texture's height as it stands at this point, plus a margin between the two.
    const int32_t below = clockBelow ? presentation.overlays.clock.height() + margin : 0;
    // Right-aligned one margin from the edges: a 1920-wide screen with a 12-pixel margin puts x at
    // 1908 minus the texture's width.
    const PixelRect rect{presentation.ScreenWidth - margin - texture.width(),
                         screenHeight - margin - below - texture.height(), texture.width(),
                         texture.height()};
    // Provide has just set the key when it differed, so it is present here.
    return OverlayArea{rect, progress.key->shown};
}

void DrawProgress(Presentation& presentation) {
    if (const std::optional<OverlayArea> area = PlaceProgress(presentation)) {
        presentation.progress.texture.Draw(area->rect.x, area->rect.y);
    }
}

void FreeProgress(ProgressOverlay& progress) {
    progress.texture.Free();
    progress.key.reset();
}
