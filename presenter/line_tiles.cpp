#include "presenter/line_tiles.h"

#include "presenter/line_painter.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <unordered_set>

#include "presenter/line_paint_worker.h"

#include "presenter/presenter.h"
#include "script/script_settings.h"

int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
std::vector<TOpenGLTileBitmap> LineTiles;
int64_t ContentHeight = 0;
int32_t LineHeight = 1;

namespace {

// Painted lines uploaded per frame beyond those the frame shows: enough to stay ahead of the
// fastest scroll (1550 pixels a second is under one line a frame) while keeping every frame's
// upload small.
constexpr std::size_t kLinesUploadedPerFrame = 2;

std::shared_ptr<ScriptLayout> s_layout = std::make_shared<ScriptLayout>();
std::unique_ptr<LinePainter> s_painter;
std::unique_ptr<LinePaintWorker> s_worker;
std::vector<int64_t> s_loadedLines;
std::optional<SeparatedScript> s_separated;  // PresentationScript's text, made ahead

int64_t Screenful() {
    return ScreenHeight / LineHeight + 2;
}

// Lays the script out at least through screen line `line`, giving every new screen line its
// entry in LineTiles. The layout runs ahead of the scroll rather than all at once, so a script
// of any length shows its first screen at once and holds no more layout than it has shown.
void LayOutThrough(int64_t line) {
    if (line < static_cast<int64_t>(LineTiles.size()) || LayoutComplete(*s_layout)) return;
    ExtendLayout(*s_layout, static_cast<std::size_t>(line) + 1, *s_painter);
    LineTiles.resize(s_layout->screenLines.size());
    ContentHeight = ContentHeightOf(LineTiles.size(), LineHeight, ScreenHeight);
}

std::size_t s_linesPaintedInFrames = 0;

bool IsLoaded(int64_t line) {
    return LineTiles[static_cast<std::size_t>(line)].Loaded();
}

void Upload(int64_t line, const CutBitmap& tiles) {
    TOpenGLTileBitmap& bitmap = LineTiles[static_cast<std::size_t>(line)];
    if (bitmap.Loaded()) return;
    s_loadedLines.push_back(line);
    bitmap.Upload(tiles);
}

// Lines first..last that hold no textures, nearest first, those the scroll moves towards before
// those it leaves behind; `direction` +1 brings the later lines onto the screen.
std::vector<int64_t> LinesToPaintAhead(int64_t first, int64_t last, int64_t ahead,
                                       int32_t direction) {
    const int64_t count = static_cast<int64_t>(LineTiles.size());
    std::vector<int64_t> lines;
    const auto add = [&](int64_t line) {
        if (line >= 0 && line < count && !IsLoaded(line)) lines.push_back(line);
    };
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) add(i);
    for (int64_t step = 1; step <= ahead; ++step) {
        add(direction >= 0 ? last + step : first - step);
    }
    for (int64_t step = 1; step <= ahead; ++step) {
        add(direction >= 0 ? first - step : last + step);
    }
    return lines;
}

// The worker gets copies of the screen lines: the layout goes on growing on this thread while
// it paints, and only the shown text and its styles, which never change, are shared.
std::vector<LineToPaint> ToPaint(const std::vector<int64_t>& lines) {
    std::vector<LineToPaint> requests;
    requests.reserve(lines.size());
    for (const int64_t line : lines) {
        requests.push_back({line, s_layout->screenLines[static_cast<std::size_t>(line)]});
    }
    return requests;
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
    while (!LayoutComplete(*s_layout) && std::chrono::steady_clock::now() - start < budget) {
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

    const PainterSettings painterSettings{ScreenWidth, ScreenHeight, ScriptSettings.FontSize,
                                          ScriptSettings.BackColor};
    s_painter =
        std::make_unique<LinePainter>(painterSettings.screenWidth, painterSettings.screenHeight,
                                      painterSettings.fontSize, painterSettings.backColor);
    LineHeight = s_painter->LineHeight();
    const LayoutSettings settings{ScreenWidth, ScriptSettings.LeftMargin,
                                  ScriptSettings.RightMargin, ScriptSettings.Centered};
    s_layout = std::make_shared<ScriptLayout>(
        StartLayout(std::move(script), RunStyle{ScriptSettings.FontColor, false, false}, settings));
    ContentHeight = ContentHeightOf(0, LineHeight, ScreenHeight);

    // The lines of the first screenful, so that the opening seconds paint nothing; the worker
    // paints the next ones while the first frames run.
    const int64_t screenful = ScreenHeight / LineHeight + 1;
    LoadLineTiles(0, screenful);
    if (!LineTiles.empty()) {
        s_worker = std::make_unique<LinePaintWorker>(s_layout, painterSettings);
        s_worker->Request(ToPaint(LinesToPaintAhead(0, screenful, screenful + 1, +1)));
    }
}

void LoadLineTiles(int64_t first, int64_t last) {
    // Two screenfuls ahead of the lines asked for: a frame never scrolls further than that.
    LayOutThrough(last + 2 * Screenful());
    const int64_t count = static_cast<int64_t>(LineTiles.size());
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
        if (IsLoaded(i)) continue;
        const QImage& bitmap =
            s_painter->Paint(*s_layout, s_layout->screenLines[static_cast<std::size_t>(i)]);
        Upload(i, CutBitmapOf(&bitmap, s_painter->BackgroundPixel()));
    }
}

void ProvideLineTiles(int64_t first, int64_t last, int32_t direction) {
    LayOutThrough(last + 2 * Screenful());
    const int64_t count = static_cast<int64_t>(LineTiles.size());
    if (count == 0) return;
    const bool workerPaints = s_worker != nullptr && !s_worker->Failed();
    // The lines this frame shows: painted ahead as a rule; should the worker have fallen behind
    // (a jump, a starved machine), painted here after all.
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
        if (IsLoaded(i)) continue;
        std::optional<PaintedLine> painted;
        if (workerPaints) painted = s_worker->Take(i);
        if (painted) {
            Upload(i, painted->tiles);
        } else {
            ++s_linesPaintedInFrames;
            LoadLineTiles(i, i);
        }
    }
    if (!workerPaints) return;

    const int64_t ahead = ScreenHeight / LineHeight + 2;
    for (const PaintedLine& painted : s_worker->TakeOldest(kLinesUploadedPerFrame)) {
        if (painted.line >= first - ahead && painted.line <= last + ahead) {
            Upload(painted.line, painted.tiles);
        }
    }
    s_worker->Request(ToPaint(LinesToPaintAhead(first, last, ahead, direction)));
}

void WaitForLinesPaintedAhead() {
    if (s_worker != nullptr) s_worker->WaitUntilIdle();
}

std::size_t LinesPaintedInFrames() {
    return s_linesPaintedInFrames;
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
    s_worker.reset();
    for (TOpenGLTileBitmap& tiles : LineTiles) tiles.FreeTextures();
    LineTiles.clear();
    s_loadedLines.clear();
    s_layout = std::make_shared<ScriptLayout>();
    s_painter.reset();
    s_linesPaintedInFrames = 0;
    ContentHeight = 0;
}
