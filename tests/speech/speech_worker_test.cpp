#include "speech/speech_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "speech/wav_file_source.h"

namespace {

using ::testing::ElementsAre;

// A recogniser that hears, chunk by chunk, what the test planned. What it was prepared with is
// kept for the test.
struct FakeEngineLog {
    std::mutex mutex;
    std::vector<std::vector<std::string>> prepared;
};

class FakeEngine : public SpeechEngine {
public:
    FakeEngine(std::shared_ptr<FakeEngineLog> log, std::deque<std::vector<HeardWords>> plan,
               std::function<void(int)> onFeed = nullptr)
        : m_log(std::move(log)), m_plan(std::move(plan)), m_onFeed(std::move(onFeed)) {}

    bool Prepare(const std::vector<std::string>& words, std::string& error) override {
        std::lock_guard lock(m_log->mutex);
        m_log->prepared.push_back(words);
        if (words.empty()) error = "The script has no words to follow.";
        return !words.empty();
    }
    std::vector<std::string> UnpronounceableWords() const override { return {"zxqv"}; }
    std::vector<HeardWords> Feed(std::span<const int16_t>) override {
        if (m_onFeed) m_onFeed(m_fed);
        ++m_fed;
        if (m_plan.empty()) return {};
        std::vector<HeardWords> next = std::move(m_plan.front());
        m_plan.pop_front();
        return next;
    }

private:
    std::shared_ptr<FakeEngineLog> m_log;
    std::deque<std::vector<HeardWords>> m_plan;
    std::function<void(int)> m_onFeed;
    int m_fed = 0;
};

SpeechWorker::SourceOpener Silence(std::size_t chunks) {
    return [chunks](std::string&) -> std::unique_ptr<AudioSource> {
        return std::make_unique<WavFileSource>(std::vector<int16_t>(chunks * kSpeechChunkSamples),
                                               false);
    };
}

// Waits, however long it takes, for the worker to have read all its sound.
VoiceHub::News NewsAfter(SpeechWorker& worker, VoiceHub& hub) {
    while (!worker.Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return hub.TakeNews();
}

std::vector<std::optional<int64_t>> WordsOf(const VoiceHub::News& news) {
    std::vector<std::optional<int64_t>> words;
    for (const VoiceReport& report : news.reports) words.push_back(report.word);
    return words;
}

TEST(SpeechWorker, HypothesesBecomeTrackedWords) {
    auto hub = std::make_shared<VoiceHub>();
    auto log = std::make_shared<FakeEngineLog>();
    hub->SetScript("[A1] Good evening, we sold 42 boats today.");
    std::deque<std::vector<HeardWords>> plan = {
        {{{"good"}, false, 0.1}},
        {},
        {{{"good", "evening"}, false, 0.3}, {{"good", "evening", "we"}, false, 0.3}},
        {{{}, false, 0.4}},  // noise: no words, no report
        {{{"good", "evening", "we", "sold", "forty", "two"}, true, 0.5}},
    };
    SpeechWorker worker(
        hub, [&] { return std::make_unique<FakeEngine>(log, plan); }, Silence(8));
    const VoiceHub::News news = NewsAfter(worker, *hub);
    EXPECT_THAT(log->prepared, ElementsAre(ElementsAre("good", "evening", "we", "sold", "forty",
                                                       "two", "boats", "today")));
    EXPECT_THAT(WordsOf(news), ElementsAre(std::nullopt, 1, 1, 4));  // "we" alone moves nothing
    EXPECT_EQ(news.problem, std::nullopt);
    EXPECT_EQ(news.unpronounceable, std::vector<std::string>{"zxqv"});
}

TEST(SpeechWorker, EveryWayItCannotWorkIsReported) {
    auto log = std::make_shared<FakeEngineLog>();
    const SpeechWorker::EngineMaker fake = [&]() -> std::unique_ptr<SpeechEngine> {
        return std::make_unique<FakeEngine>(log, std::deque<std::vector<HeardWords>>{});
    };
    struct Case {
        const char* name;
        const char* script;
        SpeechWorker::EngineMaker engine;
        SpeechWorker::SourceOpener source;
        const char* problem;
    } cases[] = {
        {"no engine", "Hello", [] { return std::unique_ptr<SpeechEngine>(); }, Silence(1),
         "Voice follow needs a speech recogniser, and none is installed."},
        {"nothing to follow", "[PAUSE]", fake, Silence(1), "The script has no words to follow."},
        {"no sound", "Hello", fake,
         [](std::string& error) -> std::unique_ptr<AudioSource> {
             error = "There is no microphone.";
             return nullptr;
         },
         "There is no microphone."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hub = std::make_shared<VoiceHub>();
        hub->SetScript(c.script);
        SpeechWorker worker(hub, c.engine, c.source);
        EXPECT_EQ(NewsAfter(worker, *hub).problem, c.problem);
    }
}

// A hand-over and a live edit reach the aligner before the next chunk is heard.
TEST(SpeechWorker, RestartsAndNewScriptsTakeEffectBetweenChunks) {
    auto hub = std::make_shared<VoiceHub>();
    auto log = std::make_shared<FakeEngineLog>();
    hub->SetScript("one two three four five six seven eight nine ten");
    hub->Restart(3, 6);
    std::deque<std::vector<HeardWords>> plan = {
        {{{"seven", "eight"}, true, 0.1}},
        {{{"alpha", "beta"}, true, 0.2}},
    };
    const auto onFeed = [hub](int fed) {
        if (fed == 0) hub->SetScript("alpha beta gamma");  // edited while a chunk is heard
    };
    SpeechWorker worker(
        hub, [&] { return std::make_unique<FakeEngine>(log, plan, onFeed); }, Silence(3));
    const VoiceHub::News news = NewsAfter(worker, *hub);
    ASSERT_EQ(news.reports.size(), 2u);
    EXPECT_EQ(news.reports[0], (VoiceReport{3, 7, true}));
    // The new script is prepared before the chunk after the edit: its words are followed.
    EXPECT_EQ(log->prepared.size(), 2u);
    EXPECT_EQ(news.reports[1].word, 1);
}

}  // namespace
