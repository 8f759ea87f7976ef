#include "presenter/line_tiles.h"

#include "presenter/line_painter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "presenter/presenter.h"
#include "script/script_settings.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
std::vector<TOpenGLTileBitmap> LineTiles;
int64_t ContentHeight = 0;
int32_t LineHeight = 1;

namespace {

ScriptLayout s_layout;
std::unique_ptr<LinePainter> s_painter;
std::vector<int64_t> s_loadedLines;
std::optional<SeparatedScript> s_separated;  // PresentationScript's text, made ahead

int64_t Screenful() {
    return ScreenHeight / LineHeight + 2;
}

// Lays the script out at least through screen line `line`, giving every new screen line its
// entry in LineTiles. The layout runs ahead of the scroll rather than all at once, so a script
// of any length shows its first screen at once and holds no more layout than it has shown.
void LayOutThrough(int64_t line) {
    if (line < static_cast<int64_t>(LineTiles.size()) || LayoutComplete(s_layout)) return;
    ExtendLayout(s_layout, static_cast<std::size_t>(line) + 1, *s_painter);
    LineTiles.resize(s_layout.screenLines.size());
    ContentHeight = ContentHeightOf(LineTiles.size(), LineHeight, ScreenHeight);
}

}  // namespace

void LayOutForPosition(double scrollPosition) {
    // Line i is on screen once its top edge, ScreenHeight - p + (i + 1) x LineHeight, is no
    // lower than a line below the screen: i <= p / LineHeight.
    const double lastShown = std::clamp(scrollPosition / LineHeight, 0.0, 1e15);
    LayOutThrough(static_cast<int64_t>(lastShown) + 2 * Screenful());
}

void LayOutAheadFor(std::chrono::milliseconds budget) {
    const auto start = std::chrono::steady_clock::now();
    while (!LayoutComplete(s_layout) && std::chrono::steady_clock::now() - start < budget) {
        LayOutThrough(static_cast<int64_t>(LineTiles.size()) + 64);
    }
}

void SeparateScriptText() {
    s_separated = SeparateRunMarkup(PresentationScript);
}

void BuildLineTiles() {
    FreeLineTiles();
    if (!s_separated) SeparateScriptText();
    SeparatedScript script = std::move(*s_separated);
    s_separated.reset();

    s_painter = std::make_unique<LinePainter>(ScreenWidth, ScreenHeight, ScriptSettings.FontSize,
                                              ScriptSettings.BackColor);
    LineHeight = s_painter->LineHeight();
    const LayoutSettings settings{ScreenWidth, ScriptSettings.LeftMargin,
                                  ScriptSettings.RightMargin, ScriptSettings.Centered};
    s_layout =
        StartLayout(std::move(script), RunStyle{ScriptSettings.FontColor, false, false}, settings);
    ContentHeight = ContentHeightOf(0, LineHeight, ScreenHeight);

    // The lines of the first screenful, so that the opening seconds paint nothing.
    LoadLineTiles(0, ScreenHeight / LineHeight + 1);
}

void LoadLineTiles(int64_t first, int64_t last) {
    // Two screenfuls ahead of the lines asked for: a frame never scrolls further than that.
    LayOutThrough(last + 2 * Screenful());
    const int64_t count = static_cast<int64_t>(LineTiles.size());
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
        TOpenGLTileBitmap& tiles = LineTiles[static_cast<std::size_t>(i)];
        if (tiles.Loaded()) continue;
        const QImage& bitmap =
            s_painter->Paint(s_layout, s_layout.screenLines[static_cast<std::size_t>(i)]);
        s_loadedLines.push_back(i);
        tiles.LoadFromBitmap(&bitmap, s_painter->BackgroundPixel());
    }
}

void ReleaseLineTilesOutside(int64_t first, int64_t last) {
    std::erase_if(s_loadedLines, [first, last](int64_t line) {
        if (line >= first && line <= last) return false;
        LineTiles[static_cast<std::size_t>(line)].FreeTextures();
        return true;
    });
}

std::size_t LoadedLineCount() {
    return s_loadedLines.size();
}

void FreeLineTiles() {
    for (TOpenGLTileBitmap& tiles : LineTiles) tiles.FreeTextures();
    LineTiles.clear();
    s_loadedLines.clear();
    s_layout = {};
    s_painter.reset();
    ContentHeight = 0;
}
