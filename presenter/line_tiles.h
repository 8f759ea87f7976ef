#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "presenter/core/line_layout.h"
#include "presenter/tile_bitmap.h"

// The laid-out script of the running presentation.
//
// Every screen line has its entry in LineTiles, but only the lines near the screen hold
// textures. The first screenful is painted before the first frame; from then on a worker thread
// paints the lines ahead of the scroll, each frame uploads a few of them, and lines far off
// screen are released. A 1920-pixel line costs 15 textures of 64 KiB, so holding every line of a
// long script at once would take about a megabyte per line. All calls need the presentation's
// OpenGL context to be current.

extern int32_t ScreenWidth;  // the screen the lines are laid out for, in pixels
extern int32_t ScreenHeight;

extern std::vector<TOpenGLTileBitmap> LineTiles;  // one per screen line, top line first
extern int64_t ContentHeight;                     // screen lines x LineHeight + 2 x ScreenHeight
extern int32_t LineHeight;

// SeparateScriptText()
// Takes the run markup out of PresentationScript for the next BuildLineTiles. This is the part
// of the layout whose time grows with the script's length, so the presentation does it before
// its window appears: once the window shows, the keys work at once, whatever the script.
void SeparateScriptText();

// BuildLineTiles()
// Lays the first screenfuls of PresentationScript out with ScriptSettings for ScreenWidth x
// ScreenHeight and paints the lines that scroll in first. On an exception the lines made so
// far stay in LineTiles until FreeLineTiles. Uses the text SeparateScriptText made, when it
// ran, and separates PresentationScript itself otherwise.
void BuildLineTiles();

// Makes sure screen lines first..last (clipped to the script) hold their textures. The layout
// goes on as far as two screenfuls beyond `last` first, so LineTiles and ContentHeight grow as
// the scroll approaches the end of what is laid out, until the whole script is.
void LoadLineTiles(int64_t first, int64_t last);

// LayOutForPosition()
// Lays the script out through two screenfuls beyond what scroll position `scrollPosition`
// shows, so that each frame finds its lines whatever moved the scroll.
void LayOutForPosition(double scrollPosition);

// LayOutAheadFor()
// Lays more of the script out, for at most about `budget`, so that a jump to the end finds
// it: a script of usual length is then laid out to its end, and a huge one as far as the
// budget reaches, without the keys waiting long.
void LayOutAheadFor(std::chrono::milliseconds budget);

// ProvideLineTiles()
// A frame's share of the line work, for a frame that shows lines first..last while the scroll
// moves in `direction` (+1 towards later lines): uploads the lines it shows that were painted
// ahead, and a few more of those, and asks the worker for the lines within a screenful either
// side that hold no textures, those ahead of the scroll first. A line the frame shows that is
// not painted yet is painted at once (LinesPaintedInFrames counts these).
void ProvideLineTiles(int64_t first, int64_t last, int32_t direction);

// Waits until the worker has painted every line asked for (tests and measurements).
void WaitForLinesPaintedAhead();

// How many lines frames had to paint themselves since the script was laid out.
std::size_t LinesPaintedInFrames();

// Frees the textures of every line outside first..last.
void ReleaseLineTilesOutside(int64_t first, int64_t last);

// How many lines hold textures now.
std::size_t LoadedLineCount();

// Frees every texture and the layout: back to an empty script.
void FreeLineTiles();
