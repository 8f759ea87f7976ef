#pragma once

#include <QImage>

#include <cstdint>
#include <optional>

#include "presenter/core/frame_damage.h"
#include "presenter/presenter_overlays.h"
#include "script/lookup_tables.h"
#include "script/presentation_options.h"

struct Presentation;

// The small display of the way through the script in the lower right corner of the talent's
// screen: a bar that fills as the text is read, or the time left. It sits in a strip at the right
// edge that the text keeps clear of while it shows (as the text keeps clear of the reading cue),
// so it never covers a word; the clock, when it shares the corner, stays below it.

// What the display's texture was made from.
struct ProgressKey {
    int64_t shown;  // the bar's filled pixels, or the seconds left
    TColor fontColor;
    int32_t screenHeight;
    bool operator==(const ProgressKey&) const = default;
};

struct ProgressOverlay {
    ProgressDisplay display = ProgressDisplay::kOff;
    OverlayTexture texture;
    std::optional<ProgressKey> key;
    // The bar's width, measured once for the screen height it was measured for.
    int32_t barWidth = 0;
    int32_t barWidthFor = 0;
};

// ProgressStripWidth()
// How far from the right edge the display reaches on a screen `screenHeight` pixels high,
// margins included: room for the longest time it shows ("8:88:88"). While the display shows,
// the text keeps at least this far from that edge.
int32_t ProgressStripWidth(int32_t screenHeight);

// ProgressBarImage()
// The bar, premultiplied ARGB: `width` x `height` pixels, an outline in `fontColor` filled from
// the left to `share` (0..1) of its inside.
QImage ProgressBarImage(double share, int32_t width, int32_t height, TColor fontColor);

// PlaceProgress()
// Where the display goes in the unmirrored picture, and the value its picture changes with;
// makes its texture when that changed. Nothing while it is off.
std::optional<OverlayArea> PlaceProgress(Presentation& presentation);

// DrawProgress()
// Draws the display in the state DrawOverlays sets up for the overlays.
void DrawProgress(Presentation& presentation);

void FreeProgress(ProgressOverlay& progress);
