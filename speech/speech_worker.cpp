#include "speech/speech_worker.h"

#include <optional>
#include <vector>

#include "speech/aligner.h"
#include "speech/script_words.h"

namespace {

// The engine and the aligner for the script in hand.
struct Follow {
    SpeechEngine& engine;
    std::optional<Aligner> aligner;
    int64_t restart = 0;
};

// Carries out what the frame loop asked; false when the script cannot be followed.
bool TakeOrders(VoiceHub& hub, Follow& follow) {
    VoiceHub::Orders orders = hub.TakeOrders();
    if (orders.script) {
        std::vector<SpokenWord> spoken = SpokenWordsOf(*orders.script);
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
    }
    if (orders.restart && follow.aligner) {
        follow.aligner->Restart(orders.restartWord);
        follow.restart = *orders.restart;
    }
    return true;
}

}  // namespace

SpeechWorker::SpeechWorker(std::shared_ptr<VoiceHub> hub, EngineMaker makeEngine,
                           SourceOpener openSource)
    : m_hub(std::move(hub)),
      m_makeEngine(std::move(makeEngine)),
      m_openSource(std::move(openSource)),
      m_thread([this] { Run(); }) {}

SpeechWorker::~SpeechWorker() {
    m_stopping = true;
    {
        std::lock_guard lock(m_sourceMutex);
        if (m_source) m_source->Stop();
    }
    m_thread.join();
}

void SpeechWorker::Run() {
    const std::unique_ptr<SpeechEngine> engine = m_makeEngine();
    if (!engine) {
        m_hub->SetProblem("Voice follow needs a speech recogniser, and none is installed.");
        m_ended = true;
        return;
    }
    Follow follow{*engine, std::nullopt, 0};
    if (!TakeOrders(*m_hub, follow)) {
        m_ended = true;
        return;
    }
    std::string error;
    std::unique_ptr<AudioSource> source = m_openSource(error);
    if (!source) {
        m_hub->SetProblem(error);
        m_ended = true;
        return;
    }
    {
        std::lock_guard lock(m_sourceMutex);
        m_source = source.get();
        if (m_stopping) source->Stop();
    }
    std::vector<int16_t> chunk;
    while (source->Read(chunk, error)) {
        if (!TakeOrders(*m_hub, follow)) break;
        if (!follow.aligner) continue;
        for (const HeardWords& heard : engine->Feed(chunk)) {
            if (heard.words.empty()) continue;
            const std::optional<int64_t> tracked = follow.aligner->Hear(heard);
            m_hub->Report({follow.restart, tracked, follow.aligner->Matching()});
        }
    }
    if (!error.empty()) m_hub->SetProblem(error);
    {
        std::lock_guard lock(m_sourceMutex);
        m_source = nullptr;
    }
    m_ended = true;
}
