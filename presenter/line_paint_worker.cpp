/*
 * Exchanges work under one mutex. The frame thread replaces the waiting queue with Request and
 * removes results with Take or TakeOldest. Run, on the worker's thread, pops one request at a
 * time, paints it with the lock released and appends its tiles to the painted queue. m_wake wakes
 * the worker for new requests or for stopping, and m_idle tells WaitUntilIdle that the queue has
 * drained or that painting failed. After a failure the worker clears its queue and returns.
 */
#include "presenter/line_paint_worker.h"

#include <QImage>

#include <algorithm>

#include "presenter/line_painter.h"

LinePaintWorker::LinePaintWorker(std::shared_ptr<const ScriptLayout> layout,
                                 PainterSettings settings)
    : m_layout(std::move(layout)), m_settings(settings), m_thread([this] { Run(); }) {}

LinePaintWorker::~LinePaintWorker() {
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so the worker cannot miss it between testing its predicate and
        // waiting.
        m_stopping = true;
    }
    m_wake.notify_all();
    // Stopping is checked only between lines, so a line being painted is finished before the join
    // returns.
    m_thread.join();
}

void LinePaintWorker::Request(const std::vector<LineToPaint>& lines) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.clear();
        for (const LineToPaint& request : lines) {
            const int64_t line = request.line;
            // The line in progress will land in m_painted, so queuing it again would paint it
            // twice.
            if (m_painting == line) continue;
            const bool painted =
                std::any_of(m_painted.begin(), m_painted.end(),
                            [line](const PaintedLine& p) { return p.line == line; });
            if (!painted) m_waiting.push_back(request);
        }
    }
    m_wake.notify_one();
}

std::optional<PaintedLine> LinePaintWorker::Take(int64_t line) {
    const std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_painted.begin(), m_painted.end(),
                                    [line](const PaintedLine& p) { return p.line == line; });
    if (found == m_painted.end()) return std::nullopt;
    PaintedLine taken = std::move(*found);
    // Taking removes it, so each painted line is handed out once.
    m_painted.erase(found);
    return taken;
}

std::vector<PaintedLine> LinePaintWorker::TakeOldest(std::size_t count) {
    const std::lock_guard lock(m_mutex);
    std::vector<PaintedLine> taken;
    while (taken.size() < count && !m_painted.empty()) {
        taken.push_back(std::move(m_painted.front()));
        m_painted.pop_front();
    }
    return taken;
}

void LinePaintWorker::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    // m_failed ends the wait too, since a failed worker has returned and will never drain the
    // queue.
    m_idle.wait(lock, [this] { return m_failed || (m_waiting.empty() && !m_painting); });
}

bool LinePaintWorker::Failed() {
    const std::lock_guard lock(m_mutex);
    return m_failed;
}

void LinePaintWorker::Run() {
    std::unique_ptr<LinePainter> painter;
    try {
        // The painter is made on this thread; if making it throws, the worker is marked failed and
        // waiters are woken before Run returns.
        painter = std::make_unique<LinePainter>(m_settings.screenWidth, m_settings.screenHeight,
                                                m_settings.fontSize, m_settings.backColor);
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_failed = true;
        m_idle.notify_all();
        return;
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping) return;
        const LineToPaint request = m_waiting.front();
        m_waiting.pop_front();
        const int64_t line = request.line;
        m_painting = line;
        // The lock is released while painting so Request and Take need not wait for QPainter.
        lock.unlock();

        PaintedLine painted{line, {}};
        bool failed = false;
        try {
            const QImage& bitmap = painter->Paint(*m_layout, request.screenLine);
            painted.tiles = CutBitmapOf(&bitmap, painter->BackgroundPixel());
        } catch (...) {
            failed = true;
        }

        lock.lock();
        m_painting.reset();
        if (failed) {
            m_failed = true;
            // Clearing the queue also lets any later WaitUntilIdle return at once.
            m_waiting.clear();
        } else {
            m_painted.push_back(std::move(painted));
        }
        // Idle waiters are woken only when nothing is left to paint or on failure.
        if (m_failed || m_waiting.empty()) m_idle.notify_all();
        if (m_failed) return;
    }
}
