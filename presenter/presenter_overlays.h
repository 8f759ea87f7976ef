#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "presenter/core/frame_damage.h"

#include "script/lookup_tables.h"

// What the presentation draws over the text: the speed notice after a fine speed step, and the
// optional reading cue, countdown and clock. Both are drawn in the frame's mirrored projection, so
// they read through the glass exactly like the text. All GL calls need the presentation's context
// to be current.

// The reading cue: a small triangle at the left edge marking the line to read.
struct ReadingCue {
    bool shown = false;
    int32_t heightPercent = 33;  // of the screen height, from the top of the reading direction
};

// OverlayTexture
// One picture in one texture, drawn pixel for pixel with its top-left corner at (x, y) of the
// frame's projection. OpenGL 1.1 wants power-of-two textures: the picture sits in the corner
// of the smallest one that holds it. Freed only by Free.
class OverlayTexture {
public:
    void Load(const QImage& picture);
    void Draw(double x, double y) const;
    void Free();

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }

private:
    uint32_t m_texture = 0;
    int32_t m_width = 0, m_height = 0;
    float m_sRight = 1, m_tBottom = 1;
};

// What an overlay's texture was made from, so it is made again only when that changes.
struct NoticeKey {
    long speed;
    long wordsPerMinute;  // -1 without words
    bool paceHeld;        // the speed keeps to a pace, which the notice shows first
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const NoticeKey&) const = default;
};

// The countdown's number or the clock's text.
struct TextKey {
    std::string text;
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const TextKey&) const = default;
};

struct CueKey {
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const CueKey&) const = default;
};

// Overlays
// The overlays of a presentation: the cue the options ask for (off by default) and the
// textures drawn for the notice, the cue, the countdown and the clock.
struct Overlays {
    ReadingCue cue;
    OverlayTexture notice;
    std::optional<NoticeKey> noticeKey;
    OverlayTexture cueTexture;
    std::optional<CueKey> cueKey;
    OverlayTexture countdown;
    std::optional<TextKey> countdownKey;
    OverlayTexture clock;
    std::optional<TextKey> clockKey;
};

struct Presentation;

// PlaceOverlays()
// Where the overlays the current frame shows go, in the frame's unmirrored picture, each with a
// value that changes when its picture does: the bands kept for the overlays at the top and
// bottom edges (see OverlayBands()), the cue's height, the notice's speed and pace, the clock's
// text, the progress display's bar or time, the countdown's number. Makes their textures as
// DrawOverlays would. None on a blank frame.
std::vector<OverlayArea> PlaceOverlays(Presentation& presentation);

// DrawOverlays()
// Draws the speed notice (top right, while Scroll.SpeedNoticeLeft lasts, below the clock when
// that is there too), the reading cue, the countdown's number (in the centre) and the clock (in
// its corner) over the lines of the current frame. The clock and the notice stand on a band of
// the background colour across the whole width, so that no line shows under or beside them.
// Makes a texture only when what it shows changed. Leaves the GL state as it found it.
void DrawOverlays(Presentation& presentation);

// Frees the overlays' textures.
void FreeOverlays(Overlays& overlays);

// SpeedNoticeImage(), ReadingCueImage()
// The pictures behind the overlays, premultiplied ARGB: `text` or a right-pointing triangle in
// `fontColor` with an outline in black or white, whichever stands out from it. Sized for a
// screen `screenHeight` pixels high.
QImage SpeedNoticeImage(const QString& text, TColor fontColor, int32_t screenHeight);
// OutlinedTextImage(): `text` in bold `pixelSize` pixels high, as the notices draw it.
QImage OutlinedTextImage(const QString& text, TColor fontColor, int32_t pixelSize);
QImage CountdownImage(int32_t number, TColor fontColor, int32_t screenHeight);
QImage ReadingCueImage(TColor fontColor, int32_t screenHeight);

// ReadingCueWidth()
// How far from the left edge the reading cue reaches on a screen `screenHeight` pixels high,
// outline included. While the cue shows, the text keeps at least this far from that edge.
int32_t ReadingCueWidth(int32_t screenHeight);
