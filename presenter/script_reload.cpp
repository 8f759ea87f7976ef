#include "presenter/script_reload.h"

#include <QImage>

#include <algorithm>
#include <exception>
#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "presenter/core/frame_geometry.h"
#include "presenter/core/reading_position.h"

namespace {

// Screen lines laid out between two looks at whether a newer request came: a few milliseconds.
constexpr std::size_t kLinesPerStep = 256;

// Lines painted beyond those shown, in the way the scroll goes: they come in while the new
// script is swapped in.
constexpr int64_t kLinesPaintedAhead = 3;

// The work is long and never urgent for a frame: at an ordinary program's priority, below the
// frame loop's (lowering is always allowed).
void LowerOwnPriority() {
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 0);
}

int64_t WordsOf(const ScriptLayout& layout) {
    int64_t words = 0;
    for (const ScreenLine& line : layout.screenLines) words += ScreenLineWords(layout, line);
    return words;
}

}  // namespace

ScriptReloader::ScriptReloader() : m_thread([this] { Run(); }) {}

ScriptReloader::~ScriptReloader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_superseded = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void ScriptReloader::Request(ReloadRequest request) {
    {
        const std::lock_guard lock(m_mutex);
        // What the request replaces is freed on this thread too: a script of tens of megabytes
        // takes a while to free.
        if (m_next) m_garbage.push_back(std::move(m_next->script));
        if (m_result) m_garbage.push_back(std::make_shared<ReloadResult>(std::move(*m_result)));
        m_result.reset();
        m_next = std::move(request);
        if (m_preparing) m_superseded = true;
    }
    m_wake.notify_all();
}

std::optional<ReloadResult> ScriptReloader::TakeResult() {
    const std::lock_guard lock(m_mutex);
    std::optional<ReloadResult> result = std::move(m_result);
    m_result.reset();
    return result;
}

void ScriptReloader::Dispose(RetiredLayout retired) {
    {
        const std::lock_guard lock(m_mutex);
        m_garbage.push_back(std::make_shared<RetiredLayout>(std::move(retired)));
    }
    m_wake.notify_all();
}

void ScriptReloader::WaitForResult() {
    std::unique_lock lock(m_mutex);
    m_resultArrived.wait(lock, [this] { return m_result || (!m_next && !m_preparing); });
}

void ScriptReloader::Run() {
    LowerOwnPriority();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || m_next || !m_garbage.empty(); });
        if (m_stopping) return;
        if (!m_garbage.empty()) {
            std::vector<std::shared_ptr<const void>> garbage = std::move(m_garbage);
            m_garbage.clear();
            lock.unlock();
            garbage.clear();
            lock.lock();
            continue;
        }
        ReloadRequest request = std::move(*m_next);
        m_next.reset();
        m_superseded = false;
        m_preparing = true;
        lock.unlock();
        const int64_t revision = request.revision;
        std::optional<ReloadResult> result;
        try {
            if (std::optional<ReadyScript> ready = Prepare(std::move(request))) {
                result = std::move(*ready);
            }
        } catch (const std::exception& error) {
            result = ReloadFailure{revision, error.what()};
        }
        lock.lock();
        m_preparing = false;
        if (result && !m_next) {
            m_result = std::move(result);
        } else if (result) {
            m_garbage.push_back(std::make_shared<ReloadResult>(std::move(*result)));
        }
        m_resultArrived.notify_all();
    }
}

std::optional<ReadyScript> ScriptReloader::Prepare(ReloadRequest request) {
    ReadyScript ready;
    ready.revision = request.revision;
    {
        // The text is copied out of the script the channel read, which is freed here.
        const std::shared_ptr<const LoadedScript> script = std::move(request.script);
        ready.prepared = PrepareLayout(request.frame, script->settings, script->text);
    }
    PreparedLayout& prepared = ready.prepared;
    ScriptLayout& layout = *prepared.layout;
    LinePainter& painter = *prepared.painter;
    const int32_t lineHeight = painter.LineHeight();
    const int32_t screenHeight = request.frame.screenHeight;
    const auto layOutUntil = [&](const auto& enough) {
        while (!LayoutComplete(layout) && !enough()) {
            if (Superseded()) return false;
            ExtendLayout(layout, layout.screenLines.size() + kLinesPerStep, painter);
        }
        return true;
    };

    double position = request.position;
    if (const std::optional<ScriptAnchor>& anchor = request.place.anchor) {
        const auto paragraph = static_cast<std::size_t>(std::max<int64_t>(anchor->paragraph, 0));
        const bool laidOut = layOutUntil([&] {
            return !layout.screenLines.empty() && layout.screenLines.back().sourceLine > paragraph;
        });
        if (!laidOut) return std::nullopt;
        const int64_t contentHeight =
            ContentHeightOf(layout.screenLines.size(), lineHeight, screenHeight);
        position = AnchoredPosition(layout, *anchor, lineHeight, screenHeight, request.place.top,
                                    request.place.fraction, contentHeight)
                       .value_or(position);
    }
    // The scroll went on meanwhile, and the new script takes over where it has got to.
    ready.followedTo = m_scrollPosition.load(std::memory_order_relaxed);
    position += ready.followedTo - request.position;
    // Through three screenfuls beyond what the position shows: the frames lay out two ahead,
    // and the scroll goes on while this runs.
    const int64_t screenful = screenHeight / lineHeight + 2;
    const auto lastShown =
        static_cast<std::size_t>(std::clamp(position / lineHeight, 0.0, 1e15)) + 1;
    const std::size_t wanted = lastShown + static_cast<std::size_t>(3 * screenful);
    if (!layOutUntil([&] { return layout.screenLines.size() >= wanted; })) return std::nullopt;

    const auto count = static_cast<int64_t>(layout.screenLines.size());
    const VisibleLines shown = VisibleLinesAt(count, lineHeight, screenHeight, position);
    const int64_t first =
        std::max<int64_t>(shown.first - (request.direction < 0 ? kLinesPaintedAhead : 0), 0);
    const int64_t last =
        std::min<int64_t>(shown.last + (request.direction < 0 ? 0 : kLinesPaintedAhead), count - 1);
    for (int64_t line = first; line <= last && shown.Count() > 0; ++line) {
        if (Superseded()) return std::nullopt;
        const QImage& bitmap = painter.Paint(layout, layout.screenLines[std::size_t(line)]);
        prepared.painted.push_back({line, CutBitmapOf(&bitmap, painter.BackgroundPixel())});
    }
    // Room for the lines the frames lay out next, so the first of them moves no long vector.
    prepared.tiles.reserve(layout.screenLines.size() + layout.screenLines.size() / 2 + 64);
    prepared.tiles.resize(layout.screenLines.size());
    ready.linesCounted = layout.screenLines.size();
    ready.wordsCounted = WordsOf(layout);
    ready.position = position;
    return ready;
}
