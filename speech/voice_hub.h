#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "speech/voice_follower.h"

// VoiceHub
// The one place the frame loop and the speech thread meet. Each side leaves what the other
// needs and takes what was left for it; every call only holds a lock for a copy, so neither
// side ever waits on the other's work.
class VoiceHub {
public:
    // What the frame loop asks of the speech thread.
    struct Orders {
        std::optional<std::string> script;  // the text to follow from now on (the latest wins)
        std::optional<int64_t> restart;     // the hand-over's number...
        int64_t restartWord = 0;            // ...and the script word it starts from
    };
    // What the speech thread has to tell the frame loop.
    struct News {
        std::vector<VoiceReport> reports;    // oldest first
        std::optional<std::string> problem;  // voice following cannot work, and why
        // The sound input failed or cannot be opened, and why: the speech thread tries it again
        // and says inputBack once it records again. Of the two, only the newest is kept.
        std::optional<std::string> inputLost;
        bool inputBack = false;
        std::optional<std::vector<std::string>> unpronounceable;
    };

    // The frame loop's side.
    void SetScript(std::string text);
    void Restart(int64_t restart, int64_t word);
    News TakeNews();

    // The speech thread's side.
    Orders TakeOrders();
    void Report(const VoiceReport& report);
    void SetProblem(std::string problem);
    void SetInputLost(std::string problem);
    void SetInputBack();
    void SetUnpronounceable(std::vector<std::string> words);

private:
    // Reports beyond this many are dropped oldest first: a frame loop that stalls for a while
    // needs only the latest.
    static constexpr std::size_t kMostReports = 64;

    std::mutex m_mutex;
    Orders m_orders;
    News m_news;
};
