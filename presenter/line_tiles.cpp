#include "presenter/line_tiles.h"

#include "presenter/line_painter.h"

#include <algorithm>
#include <memory>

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

}  // namespace

void BuildLineTiles() {
    FreeLineTiles();
    SeparatedScript script = SeparateRunMarkup(PresentationScript);

    s_painter = std::make_unique<LinePainter>(ScreenWidth, ScreenHeight, ScriptSettings.FontSize,
                                              ScriptSettings.BackColor);
    LineHeight = s_painter->LineHeight();
    const LayoutSettings settings{ScreenWidth, ScriptSettings.LeftMargin,
                                  ScriptSettings.RightMargin, ScriptSettings.Centered};
    s_layout = LayoutScript(std::move(script), RunStyle{ScriptSettings.FontColor, false, false},
                            settings, *s_painter);
    LineTiles.resize(s_layout.screenLines.size());
    ContentHeight = ContentHeightOf(LineTiles.size(), LineHeight, ScreenHeight);

    // The lines of the first screenful, so that the opening seconds paint nothing.
    LoadLineTiles(0, ScreenHeight / LineHeight + 1);
}

void LoadLineTiles(int64_t first, int64_t last) {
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
