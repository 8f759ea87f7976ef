#include "speech/speech_worker.h"

#include <optional>
#include <vector>

#include "speech/aligner.h"
#include "speech/script_words.h"

namespace {

// How often a worker waiting for the set-up turn looks whether it should give up.
constexpr std::chrono::milliseconds kTurnPatience(20);

// The one turn to make or prepare a recogniser in the program.
class SetUpTurns {
public:
    // Waits for the turn; false, without it, once `giveUp` holds.
    bool Take(const std::atomic<bool>& giveUp) {
        std::unique_lock lock(m_mutex);
        while (m_taken && !giveUp) m_freed.wait_for(lock, kTurnPatience);
        if (giveUp) return false;
        m_taken = true;
        return true;
    }
    void Give() {
        {
            std::lock_guard lock(m_mutex);
            m_taken = false;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_taken = false;
};

// Never destroyed: a retired worker may still give its turn back while the program exits.
SetUpTurns& Turns() {
    static SetUpTurns* const turns = new SetUpTurns;
    return *turns;
}

// A worker's hold on the turn, given back when it goes.
class SetUpTurn {
public:
    explicit SetUpTurn(const std::atomic<bool>& giveUp) : m_giveUp(giveUp) {}
    ~SetUpTurn() { Give(); }
    SetUpTurn(const SetUpTurn&) = delete;
    SetUpTurn& operator=(const SetUpTurn&) = delete;

    bool Take() {
        if (!m_held) m_held = Turns().Take(m_giveUp);
        return m_held;
    }
    void Give() {
        if (m_held) Turns().Give();
        m_held = false;
    }

private:
    const std::atomic<bool>& m_giveUp;
    bool m_held = false;
};

// The engine and the aligner for the script in hand.
struct Follow {
    SpeechEngine& engine;
    std::optional<Aligner> aligner;
    int64_t restart = 0;
};

// Prepares the engine for `text`; false when it cannot follow it.
bool PrepareScript(VoiceHub& hub, Follow& follow, const std::string& text) {
    std::vector<SpokenWord> spoken = SpokenWordsOf(text);
    std::vector<std::string> texts;
    texts.reserve(spoken.size());
    for (const SpokenWord& word : spoken) texts.push_back(word.text);
    std::string error;
    if (!follow.engine.Prepare(texts, error)) {
        hub.SetProblem(error);
        return false;
    }
    hub.SetUnpronounceable(follow.engine.UnpronounceableWords());
    follow.aligner.emplace(std::move(spoken));
    return true;
}

void TakeRestart(const VoiceHub::Orders& orders, Follow& follow) {
    if (orders.restart && follow.aligner) {
        follow.aligner->Restart(orders.restartWord);
        follow.restart = *orders.restart;
    }
}

// Reads and follows until the source ends or fails (`error` then says why); false when the
// script cannot be followed or the worker is to stop.
bool Listen(AudioSource& source, VoiceHub& hub, Follow& follow,
            const std::function<bool(const std::string&)>& prepare, std::string& error) {
    std::vector<int16_t> chunk;
    while (source.Read(chunk, error)) {
        VoiceHub::Orders orders = hub.TakeOrders();
        if (orders.script && !prepare(*orders.script)) return false;
        TakeRestart(orders, follow);
        if (!follow.aligner) continue;
        for (const HeardWords& heard : follow.engine.Feed(chunk)) {
            if (heard.words.empty()) continue;
            const std::optional<int64_t> tracked = follow.aligner->Hear(heard);
            hub.Report({follow.restart, tracked, follow.aligner->Matching()});
        }
    }
    return true;
}

}  // namespace

SpeechWorker::SpeechWorker(std::shared_ptr<VoiceHub> hub, EngineMaker makeEngine,
                           SourceOpener openSource,
                           std::optional<std::chrono::milliseconds> reopenEvery)
    : m_hub(std::move(hub)),
      m_makeEngine(std::move(makeEngine)),
      m_openSource(std::move(openSource)),
      m_reopenEvery(reopenEvery),
      m_thread([this] { Run(); }) {}

SpeechWorker::~SpeechWorker() {
    {
        std::lock_guard lock(m_sourceMutex);
        m_stopping = true;
        if (m_source) m_source->Stop();
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SpeechWorker::WaitToReopen() {
    std::unique_lock lock(m_sourceMutex);
    return !m_wake.wait_for(lock, *m_reopenEvery, [this] { return m_stopping.load(); });
}

void SpeechWorker::Run() {
    SetUpTurn turn(m_stopping);
    if (!turn.Take()) {
        m_ended = true;
        return;
    }
    const std::unique_ptr<SpeechEngine> engine = m_makeEngine();
    if (!engine) {
        m_hub->SetProblem("Voice follow needs a speech recogniser, and none is installed.");
        m_ended = true;
        return;
    }
    Follow follow{*engine, std::nullopt, 0};
    // Later preparations (a live edit) take their turn too; the first already has it.
    const auto prepare = [&](const std::string& text) {
        if (!turn.Take() || m_stopping) return false;
        const bool prepared = PrepareScript(*m_hub, follow, text);
        turn.Give();
        return prepared;
    };
    VoiceHub::Orders orders = m_hub->TakeOrders();
    const bool prepared = !orders.script || prepare(*orders.script);
    turn.Give();
    if (!prepared) {
        m_ended = true;
        return;
    }
    TakeRestart(orders, follow);

    bool lost = false;
    while (!m_stopping) {
        std::string error;
        std::unique_ptr<AudioSource> source = m_openSource(error);
        if (source) {
            {
                std::lock_guard lock(m_sourceMutex);
                m_source = source.get();
                if (m_stopping) source->Stop();
            }
            if (lost) m_hub->SetInputBack();
            lost = false;
            const bool goOn = Listen(*source, *m_hub, follow, prepare, error);
            {
                std::lock_guard lock(m_sourceMutex);
                m_source = nullptr;
            }
            source.reset();
            if (!goOn) break;
        }
        if (error.empty() || m_stopping) break;  // a plain end, or told to stop
        if (!m_reopenEvery) {
            m_hub->SetProblem(error);
            break;
        }
        m_hub->SetInputLost(error);
        lost = true;
        if (!WaitToReopen()) break;
    }
    m_ended = true;
}

void RetireSpeechWorker(std::unique_ptr<SpeechWorker> worker) {
    if (!worker) return;
    std::thread([retired = std::move(worker)]() mutable { retired.reset(); }).detach();
}
