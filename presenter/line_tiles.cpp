#include "presenter/line_tiles.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "presenter/core/frame_geometry.h"
#include "presenter/core/marker_display.h"
#include "presenter/core/text_margins.h"
#include "presenter/presentation.h"
#include "presenter/presenter.h"
#include "presenter/progress_overlay.h"

namespace {

// Painted lines uploaded per frame beyond those the frame shows: enough to stay ahead of the
// fastest scroll (1550 pixels a second is under one line a frame) while keeping every frame's
// upload small.
constexpr std::size_t kLinesUploadedPerFrame = 2;

int64_t Screenful(const Presentation& presentation) {
    return presentation.ScreenHeight / presentation.LineHeight + 2;
}

// Lays the script out at least through screen line `line`, giving every new screen line its
// entry in LineTiles. The layout runs ahead of the scroll rather than all at once, so a script
// of any length shows its first screen at once and holds no more layout than it has shown.
void LayOutThrough(Presentation& presentation, int64_t line) {
    LineWork& work = presentation.lineWork;
    if (line < static_cast<int64_t>(presentation.LineTiles.size()) ||
        LayoutComplete(*work.layout)) {
        return;
    }
    ExtendLayout(*work.layout, static_cast<std::size_t>(line) + 1, *work.painter);
    presentation.LineTiles.resize(work.layout->screenLines.size());
    presentation.ContentHeight = ContentHeightOf(
        presentation.LineTiles.size(), presentation.LineHeight, presentation.ScreenHeight);
}

bool IsLoaded(const Presentation& presentation, int64_t line) {
    return presentation.LineTiles[static_cast<std::size_t>(line)].Loaded();
}

void Upload(Presentation& presentation, int64_t line, const CutBitmap& tiles) {
    TOpenGLTileBitmap& bitmap = presentation.LineTiles[static_cast<std::size_t>(line)];
    if (bitmap.Loaded()) return;
    presentation.lineWork.loadedLines.push_back(line);
    bitmap.Upload(tiles);
}

// Lines first..last that hold no textures, nearest first, those the scroll moves towards before
// those it leaves behind; `direction` +1 brings the later lines onto the screen.
std::vector<int64_t> LinesToPaintAhead(const Presentation& presentation, int64_t first,
                                       int64_t last, int64_t ahead, int32_t direction) {
    const int64_t count = static_cast<int64_t>(presentation.LineTiles.size());
    std::vector<int64_t> lines;
    const auto add = [&](int64_t line) {
        if (line >= 0 && line < count && !IsLoaded(presentation, line)) lines.push_back(line);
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
std::vector<LineToPaint> ToPaint(const Presentation& presentation,
                                 const std::vector<int64_t>& lines) {
    std::vector<LineToPaint> requests;
    requests.reserve(lines.size());
    for (const int64_t line : lines) {
        requests.push_back(
            {line, presentation.lineWork.layout->screenLines[static_cast<std::size_t>(line)]});
    }
    return requests;
}

// The script's margins, narrowed where they would leave no room for a character of text: a
// silently blank presentation helps nobody. Standard error says so.
Margins MarginsToPresent(int32_t screenWidth, Margins asked, LinePainter& painter) {
    const Margins margins = MarginsWithRoom(screenWidth, asked, painter.Advance("W", RunStyle{}));
    if (margins != asked) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate(
                                    "Presenter",
                                    "Lumacue Pro: the margins %1 and %2 leave no room for text on "
                                    "a screen %3 pixels wide; presenting with %4 and %5.")
                                    .arg(asked.left)
                                    .arg(asked.right)
                                    .arg(screenWidth)
                                    .arg(margins.left)
                                    .arg(margins.right)));
    }
    return margins;
}

}  // namespace

void LayOutForPosition(Presentation& presentation, double scrollPosition) {
    // Line i is on screen once its top edge, ScreenHeight - p + (i + 1) x LineHeight, is no
    // lower than a line below the screen: i <= p / LineHeight.
    const double lastShown = std::clamp(scrollPosition / presentation.LineHeight, 0.0, 1e15);
    LayOutThrough(presentation, static_cast<int64_t>(lastShown) + 2 * Screenful(presentation));
}

void LayOutThroughScriptLine(Presentation& presentation, std::size_t sourceLine) {
    const ScriptLayout& layout = *presentation.lineWork.layout;
    while (!LayoutComplete(layout) &&
           (layout.screenLines.empty() || layout.screenLines.back().sourceLine <= sourceLine)) {
        LayOutThrough(presentation, static_cast<int64_t>(presentation.LineTiles.size()) + 64);
    }
}

void LayOutAheadFor(Presentation& presentation, std::chrono::milliseconds budget) {
    const auto start = std::chrono::steady_clock::now();
    while (!LayoutComplete(*presentation.lineWork.layout) &&
           std::chrono::steady_clock::now() - start < budget) {
        LayOutThrough(presentation, static_cast<int64_t>(presentation.LineTiles.size()) + 64);
    }
}

void BuildLineTiles(Presentation& presentation, const TScriptSettings& settings,
                    const StringList& runSection) {
    BuildLineTiles(presentation, settings, SeparateRunMarkup(runSection));
}

LayoutFrame LayoutFrameOf(const Presentation& presentation) {
    return {presentation.ScreenWidth, presentation.ScreenHeight, presentation.overlays.cue.shown,
            presentation.progress.display, presentation.markerNavigation.display};
}

PreparedLayout PrepareLayout(const LayoutFrame& frame, const TScriptSettings& settings,
                             SeparatedScript script) {
    PreparedLayout prepared;
    prepared.settings = settings;
    prepared.markers = FindMarkers(script.lines);
    ShowMarkers(script, frame.markerDisplay, RunStyle{settings.FontColor, false, false},
                settings.BackColor);
    for (const std::string& line : script.lines) {
        prepared.shownBytes += static_cast<int64_t>(line.size() + kLineBreak.size());
    }
    prepared.painterSettings = {frame.screenWidth, frame.screenHeight, settings.FontSize,
                                settings.BackColor};
    const PainterSettings& painter = prepared.painterSettings;
    prepared.painter = std::make_unique<LinePainter>(painter.screenWidth, painter.screenHeight,
                                                     painter.fontSize, painter.backColor);
    // The reading cue sits at the left edge: the text starts clear of it, mirrored with it.
    const int32_t leftMargin =
        frame.cueShown ? std::max(settings.LeftMargin, ReadingCueWidth(frame.screenHeight))
                       : settings.LeftMargin;
    // The progress display keeps a strip at the right edge to itself.
    const int32_t rightMargin =
        frame.progress != ProgressDisplay::kOff
            ? std::max(settings.RightMargin, ProgressStripWidth(frame.screenHeight))
            : settings.RightMargin;
    const Margins margins =
        MarginsToPresent(frame.screenWidth, {leftMargin, rightMargin}, *prepared.painter);
    const LayoutSettings layoutSettings{frame.screenWidth, margins.left, margins.right,
                                        settings.Centered};
    prepared.layout = std::make_shared<ScriptLayout>(
        StartLayout(std::move(script), RunStyle{settings.FontColor, false, false}, layoutSettings));
    return prepared;
}

bool UploadPreparedLines(PreparedLayout& prepared, std::size_t count) {
    for (; count > 0 && !prepared.painted.empty(); --count) {
        const PaintedLine& painted = prepared.painted.back();
        if (painted.line >= 0 && painted.line < static_cast<int64_t>(prepared.tiles.size())) {
            prepared.tiles[static_cast<std::size_t>(painted.line)].Upload(painted.tiles);
            prepared.uploaded.push_back(painted.line);
        }
        prepared.painted.pop_back();
    }
    return prepared.painted.empty();
}

void FreePreparedTextures(PreparedLayout& prepared) {
    for (const int64_t line : prepared.uploaded) {
        prepared.tiles[static_cast<std::size_t>(line)].FreeTextures();
    }
    prepared.uploaded.clear();
}

RetiredLayout InstallLayout(Presentation& presentation, PreparedLayout prepared) {
    // Other lines: what the screen shows must be drawn again.
    RequestFullRedraw(presentation);
    LineWork& work = presentation.lineWork;
    work.worker.reset();
    for (const int64_t line : work.loadedLines) {
        presentation.LineTiles[static_cast<std::size_t>(line)].FreeTextures();
    }
    work.loadedLines.clear();
    work.linesPaintedInFrames = 0;
    RetiredLayout retired{std::move(work.layout), std::move(work.painter),
                          std::move(presentation.LineTiles)};

    presentation.ScriptSettings = prepared.settings;
    presentation.markerNavigation.markers = std::move(prepared.markers);
    presentation.timers.shownBytes = prepared.shownBytes;
    work.painterSettings = prepared.painterSettings;
    work.painter = std::move(prepared.painter);
    work.layout = std::move(prepared.layout);
    presentation.LineHeight = work.painter->LineHeight();
    prepared.tiles.resize(work.layout->screenLines.size());
    UploadPreparedLines(prepared, prepared.painted.size());
    presentation.LineTiles = std::move(prepared.tiles);
    work.loadedLines = std::move(prepared.uploaded);
    presentation.ContentHeight = ContentHeightOf(
        presentation.LineTiles.size(), presentation.LineHeight, presentation.ScreenHeight);
    work.worker = std::make_unique<LinePaintWorker>(work.layout, work.painterSettings);
    return retired;
}

void BuildLineTiles(Presentation& presentation, const TScriptSettings& settings,
                    SeparatedScript script) {
    FreeLineTiles(presentation);
    InstallLayout(presentation,
                  PrepareLayout(LayoutFrameOf(presentation), settings, std::move(script)));

    // Only the lines the first frame shows are painted here; the worker paints the rest of the
    // first screenfuls while the first frame is drawn. The text usually enters from below, so
    // the first picture shows none or one of them, and the next lines come in one at a time.
    const int64_t screenful = presentation.ScreenHeight / presentation.LineHeight + 1;
    LayOutThrough(presentation, screenful + 2 * Screenful(presentation));
    const VisibleLines shown =
        VisibleLinesAt(static_cast<int64_t>(presentation.LineTiles.size()), presentation.LineHeight,
                       presentation.ScreenHeight, presentation.Scroll.ScrollPosition);
    if (shown.Count() > 0) LoadLineTiles(presentation, shown.first, shown.last);
    presentation.lineWork.worker->Request(
        ToPaint(presentation, LinesToPaintAhead(presentation, 0, screenful, screenful + 1, +1)));
}

void LoadLineTiles(Presentation& presentation, int64_t first, int64_t last) {
    // Two screenfuls ahead of the lines asked for: a frame never scrolls further than that.
    LayOutThrough(presentation, last + 2 * Screenful(presentation));
    const LineWork& work = presentation.lineWork;
    const int64_t count = static_cast<int64_t>(presentation.LineTiles.size());
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
        if (IsLoaded(presentation, i)) continue;
        const QImage& bitmap = work.painter->Paint(
            *work.layout, work.layout->screenLines[static_cast<std::size_t>(i)]);
        Upload(presentation, i, CutBitmapOf(&bitmap, work.painter->BackgroundPixel()));
    }
}

void ProvideLineTiles(Presentation& presentation, int64_t first, int64_t last, int32_t direction) {
    LayOutThrough(presentation, last + 2 * Screenful(presentation));
    const int64_t count = static_cast<int64_t>(presentation.LineTiles.size());
    if (count == 0) return;
    LineWork& work = presentation.lineWork;
    const bool workerPaints = work.worker != nullptr && !work.worker->Failed();
    // The lines this frame shows: painted ahead as a rule; should the worker have fallen behind
    // (a jump, a starved machine), painted here after all.
    for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
        if (IsLoaded(presentation, i)) continue;
        std::optional<PaintedLine> painted;
        if (workerPaints) painted = work.worker->Take(i);
        if (painted) {
            Upload(presentation, i, painted->tiles);
        } else {
            ++work.linesPaintedInFrames;
            LoadLineTiles(presentation, i, i);
        }
    }
    if (!workerPaints) return;

    const int64_t ahead = presentation.ScreenHeight / presentation.LineHeight + 2;
    for (const PaintedLine& painted : work.worker->TakeOldest(kLinesUploadedPerFrame)) {
        if (painted.line >= first - ahead && painted.line <= last + ahead) {
            Upload(presentation, painted.line, painted.tiles);
        }
    }
    work.worker->Request(
        ToPaint(presentation, LinesToPaintAhead(presentation, first, last, ahead, direction)));
}

void WaitForLinesPaintedAhead(Presentation& presentation) {
    if (presentation.lineWork.worker != nullptr) presentation.lineWork.worker->WaitUntilIdle();
}

std::size_t LinesPaintedInFrames(const Presentation& presentation) {
    return presentation.lineWork.linesPaintedInFrames;
}

void ReleaseLineTilesOutside(Presentation& presentation, int64_t first, int64_t last) {
    std::erase_if(presentation.lineWork.loadedLines, [&](int64_t line) {
        if (line >= first && line <= last) return false;
        presentation.LineTiles[static_cast<std::size_t>(line)].FreeTextures();
        return true;
    });
}

std::size_t LoadedLineCount(const Presentation& presentation) {
    return presentation.lineWork.loadedLines.size();
}

void FreeLineTiles(Presentation& presentation) {
    // Other lines, or none: what the screen shows must be drawn again.
    RequestFullRedraw(presentation);
    LineWork& work = presentation.lineWork;
    work.worker.reset();
    for (TOpenGLTileBitmap& tiles : presentation.LineTiles) tiles.FreeTextures();
    presentation.LineTiles.clear();
    work.loadedLines.clear();
    work.layout = std::make_shared<ScriptLayout>();
    work.painter.reset();
    work.linesPaintedInFrames = 0;
    presentation.ContentHeight = 0;
}
