#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "control/action.h"
#include "control/control_hub.h"
#include "presenter/line_tiles.h"

// A new script for a running presentation, laid out on a thread of its own: finding its
// markers, wrapping it as far as the place the reader is at and painting the lines shown there
// take a time that grows with the script (seconds for tens of megabytes), and no frame may wait
// for that. The frame loop hands a request over, goes on drawing the old script, and swaps the
// new one in once it is ready; the old one is freed on the same thread.

// Where the reader was in the old script when the request was made: the new script is placed
// so that the anchor's screen line has its top at `top`, keeping the sub-pixel `fraction`.
struct ReloadPlace {
    std::optional<ScriptAnchor> anchor;  // none: the scroll position stays
    int64_t top = 0;
    double fraction = 0;
};

struct ReloadRequest {
    int64_t revision = 0;  // what the state's scriptRevision becomes once it shows
    std::shared_ptr<const LoadedScript> script;
    LayoutFrame frame;
    ReloadPlace place;
    double position = 0;  // the scroll position when the request was made
    int32_t direction = 1;
};

// A script ready to be swapped in: laid out through the reader's place, the lines shown there
// painted, the words of its laid-out lines counted.
struct ReadyScript {
    int64_t revision = 0;
    PreparedLayout prepared;
    // Where the scroll stands in the new script when the old one stood at `followedTo`: the
    // way the scroll has gone since is added when it is swapped in.
    double position = 0;
    double followedTo = 0;
    std::size_t linesCounted = 0;
    int64_t wordsCounted = 0;
};

// A request that could not be carried out; the old script stays.
struct ReloadFailure {
    int64_t revision = 0;
    std::string error;
};

using ReloadResult = std::variant<ReadyScript, ReloadFailure>;

// ScriptReloader
// The thread that prepares scripts to swap in and frees the ones swapped out. One request at a
// time: a new request replaces one still being prepared or ready and not yet taken, so that a
// burst of live edits ends with the last of them, not with a queue of outdated ones.
class ScriptReloader {
public:
    ScriptReloader();
    ~ScriptReloader();
    ScriptReloader(const ScriptReloader&) = delete;
    ScriptReloader& operator=(const ScriptReloader&) = delete;

    // Prepares `request`, replacing whatever request came before.
    void Request(ReloadRequest request);

    // The result of the latest request once it is there; nothing before. Never waits for the
    // preparing.
    std::optional<ReloadResult> TakeResult();

    // Where the old script's scroll stands now, from the frame loop once a frame while a
    // request is prepared: the lines painted for the swap are those shown when it comes.
    void FollowScroll(double position) {
        m_scrollPosition.store(position, std::memory_order_relaxed);
    }

    // Frees `retired` on the reloader's thread.
    void Dispose(RetiredLayout retired);

    // Waits until the latest request has its result (tests and measurements).
    void WaitForResult();

private:
    void Run();
    std::optional<ReadyScript> Prepare(ReloadRequest request);
    bool Superseded() const { return m_superseded.load(std::memory_order_relaxed); }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_resultArrived;
    std::optional<ReloadRequest> m_next;
    std::optional<ReloadResult> m_result;
    std::vector<std::shared_ptr<const void>> m_garbage;  // to be freed on the thread
    bool m_preparing = false;
    bool m_stopping = false;
    std::atomic<bool> m_superseded = false;
    std::atomic<double> m_scrollPosition = 0;

    std::thread m_thread;  // last: starts once everything above is made
};
