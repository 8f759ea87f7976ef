#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "presenter/core/line_layout.h"
#include "presenter/line_paint_worker.h"
#include "presenter/line_painter.h"
#include "presenter/tile_bitmap.h"
#include "script/markers.h"
#include "script/presentation_options.h"
#include "script/run_records.h"
#include "script/script_settings.h"
#include "script/string_list.h"

// The laid-out script of a presentation.
//
// Every screen line has its entry in LineTiles, but only the lines near the screen hold
// textures. A worker thread paints the lines ahead of the scroll, from the first screenful on
// while the first frame is drawn; each frame uploads a few of them, paints a line it shows that
// the worker has not yet painted, and lines far off screen are released. A 1920-pixel line costs 15
// textures of 64 KiB, so holding every line of a long script at once would take about a megabyte
// per line. All calls need the presentation's OpenGL context to be current.

struct Presentation;

// LineWork
// What lies behind a presentation's LineTiles: the layout as far as it has gone, the painter
// that measured it, the worker that paints lines ahead, and which lines hold textures.
struct LineWork {
    std::shared_ptr<ScriptLayout> layout = std::make_shared<ScriptLayout>();
    std::unique_ptr<LinePainter> painter;
    PainterSettings painterSettings;  // what the painter was made with, for the worker's own
    std::unique_ptr<LinePaintWorker> worker;
    std::vector<int64_t> loadedLines;
    std::size_t linesPaintedInFrames = 0;
};

// LayoutFrame
// What the layout of a script depends on in a presentation besides the script and its
// settings: the screen, the strips of it that the reading cue and the progress display keep to
// themselves, and how markers show.
struct LayoutFrame {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    bool cueShown = false;
    ProgressDisplay progress = ProgressDisplay::kOff;
    MarkerDisplay markerDisplay = MarkerDisplay::kAsTyped;
};

LayoutFrame LayoutFrameOf(const Presentation& presentation);

// PreparedLayout
// A script made ready to present, without OpenGL and so on any thread: its markers found and
// shown, its painter made, its layout started and perhaps run ahead with that painter, an entry
// in `tiles` for each screen line laid out, and the lines in `painted` painted for upload.
// UploadPreparedLines then moves them into `tiles` on the presentation's thread.
struct PreparedLayout {
    TScriptSettings settings;
    std::vector<Marker> markers;
    int64_t shownBytes = 0;
    PainterSettings painterSettings;
    std::unique_ptr<LinePainter> painter;
    std::shared_ptr<ScriptLayout> layout;
    std::vector<TOpenGLTileBitmap> tiles;  // holding no textures
    std::vector<PaintedLine> painted;      // not yet uploaded
    std::vector<int64_t> uploaded;         // the lines of `tiles` that hold textures
};

// UploadPreparedLines()
// Uploads up to `count` of the lines painted in `prepared` into its tiles; true once none is
// left. Spread over frames, it leaves the frame that swaps a script in little to upload.
bool UploadPreparedLines(PreparedLayout& prepared, std::size_t count);

// FreePreparedTextures()
// Frees the textures UploadPreparedLines made, for a prepared script that will not be shown:
// what is left of it may then be freed on any thread.
void FreePreparedTextures(PreparedLayout& prepared);

// PrepareLayout()
// Finds the markers of `script` and shows them as `frame` asks, makes the painter for
// `settings` and starts the layout; lays nothing out yet. Throws when the painter cannot be
// made. Its time grows with the script's length: a running presentation calls it off its
// frame loop.
PreparedLayout PrepareLayout(const LayoutFrame& frame, const TScriptSettings& settings,
                             SeparatedScript script);

// RetiredLayout
// What a presentation held for the script it no longer shows, its textures freed. Freeing the
// layout of a long script takes a while, so whoever replaces a script decides where that
// happens.
struct RetiredLayout {
    std::shared_ptr<ScriptLayout> layout;
    std::unique_ptr<LinePainter> painter;
    std::vector<TOpenGLTileBitmap> tiles;
};

// InstallLayout()
// The presentation shows `prepared` from now on, with its settings: the textures of the old
// script are freed, its paint worker stopped, the lines painted in `prepared` uploaded (those
// UploadPreparedLines has not), and a paint worker started for the new script. Returns what is
// left of the old one. Its time follows the lines uploaded, not the length of either script.
RetiredLayout InstallLayout(Presentation& presentation, PreparedLayout prepared);

// BuildLineTiles()
// Lays the first screenfuls of `script` out with `settings` for the presentation's ScreenWidth
// x ScreenHeight and has the worker paint the lines that scroll in first, replacing what the
// presentation held. Finds the script's markers first, then shows their slugs as the presentation's
// markerNavigation.display asks. On an exception the lines made so far stay in LineTiles until
// FreeLineTiles. Separating the run markup is the part of the layout whose time grows with the
// script's length, so the presentation does it before its window appears (SeparateRunMarkup): once
// the window shows, the keys work at once, whatever the script. The second form separates
// `runSection` itself.
void BuildLineTiles(Presentation& presentation, const TScriptSettings& settings,
                    SeparatedScript script);
void BuildLineTiles(Presentation& presentation, const TScriptSettings& settings,
                    const StringList& runSection);

// Makes sure screen lines first..last (clipped to the script) hold their textures. The layout
// goes on as far as two screenfuls beyond `last` first, so LineTiles and ContentHeight grow as
// the scroll approaches the end of what is laid out, until the whole script is.
void LoadLineTiles(Presentation& presentation, int64_t first, int64_t last);

// LayOutForPosition()
// Lays the script out through two screenfuls beyond what scroll position `scrollPosition`
// shows, so that each frame finds its lines whatever moved the scroll.
void LayOutForPosition(Presentation& presentation, double scrollPosition);

// LayOutThroughScriptLine()
// Lays the script out until script line `sourceLine` is laid out whole (or the script is), so
// that a place in it has its screen line.
void LayOutThroughScriptLine(Presentation& presentation, std::size_t sourceLine);

// LayOutAheadFor()
// Lays more of the script out, for at most about `budget`, so that a jump to the end finds
// it: a script of usual length is then laid out to its end, and a huge one as far as the
// budget reaches, without the keys waiting long.
void LayOutAheadFor(Presentation& presentation, std::chrono::milliseconds budget);

// ProvideLineTiles()
// A frame's share of the line work, for a frame that shows lines first..last while the scroll
// moves in `direction` (+1 towards later lines): uploads the lines it shows that were painted
// ahead, and a few more of those, and asks the worker for the lines within a screenful either
// side that hold no textures, those ahead of the scroll first. A line the frame shows that is
// not painted yet is painted at once (LinesPaintedInFrames counts these).
void ProvideLineTiles(Presentation& presentation, int64_t first, int64_t last, int32_t direction);

// Waits until the worker has painted every line asked for (tests and measurements).
void WaitForLinesPaintedAhead(Presentation& presentation);

// How many lines frames had to paint themselves since the script was laid out.
std::size_t LinesPaintedInFrames(const Presentation& presentation);

// Frees the textures of every line outside first..last.
void ReleaseLineTilesOutside(Presentation& presentation, int64_t first, int64_t last);

// How many lines hold textures now.
std::size_t LoadedLineCount(const Presentation& presentation);

// Frees every texture and the layout: back to an empty script.
void FreeLineTiles(Presentation& presentation);
