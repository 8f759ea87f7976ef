#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "presenter/core/line_layout.h"
#include "presenter/tile_bitmap.h"
#include "script/lookup_tables.h"

// What a line painter is made with; the worker makes its own from these.
struct PainterSettings {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t fontSize = 0;
    TColor backColor = 0;
};

// A screen line to paint: its index and a copy of where it lies in the text.
struct LineToPaint {
    int64_t line = 0;
    ScreenLine screenLine;
};

// One screen line, painted and cut into tiles, ready for upload.
struct PaintedLine {
    int64_t line = 0;
    CutBitmap tiles;
};

// LinePaintWorker
// Paints screen lines on a thread of its own, ahead of the frames that show them, so that no
// frame waits for QPainter or for the cutting into tiles; the frames only upload (OpenGL stays
// on its own thread). It paints with a LinePainter of its own, made on its thread from the same
// settings as the one that laid the script out, so the bitmaps are the same.
//
// Memory stays bounded by what is asked for: the caller asks only for the lines near the
// screen and takes what was painted every frame.
class LinePaintWorker {
public:
    LinePaintWorker(std::shared_ptr<const ScriptLayout> layout, PainterSettings settings);
    ~LinePaintWorker();
    LinePaintWorker(const LinePaintWorker&) = delete;
    LinePaintWorker& operator=(const LinePaintWorker&) = delete;

    // Replaces the lines waiting to be painted by `lines`, to be painted in this order. Lines
    // already painted and not yet taken, or being painted, are not painted again.
    void Request(const std::vector<LineToPaint>& lines);

    // The painted line `line`, if it is ready.
    std::optional<PaintedLine> Take(int64_t line);

    // Up to `count` painted lines, in the order they were painted.
    std::vector<PaintedLine> TakeOldest(std::size_t count);

    // Waits until every requested line is painted (or painting failed).
    void WaitUntilIdle();

    // True once painting failed (out of memory): the caller then paints lines itself.
    bool Failed();

private:
    void Run();

    const std::shared_ptr<const ScriptLayout> m_layout;
    const PainterSettings m_settings;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<LineToPaint> m_waiting;
    std::deque<PaintedLine> m_painted;
    std::optional<int64_t> m_painting;
    bool m_stopping = false;
    bool m_failed = false;

    std::thread m_thread;  // last: starts once everything above is made
};
