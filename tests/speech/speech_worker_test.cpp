#include "speech/speech_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// A microphone that records `chunks` chunks and then fails, as one does when it is unplugged or
// its sound server ends.
class FailingMicrophone : public AudioSource {
public:
    FailingMicrophone(std::size_t chunks, std::string failure)
        : m_chunks(chunks), m_failure(std::move(failure)) {}
    bool Read(std::vector<int16_t>& chunk, std::string& error) override {
        if (m_chunks == 0) {
            error = m_failure;
            return false;
        }
        --m_chunks;
        chunk.assign(kSpeechChunkSamples, 0);
        return true;
    }
    void Stop() override {}

private:
    std::size_t m_chunks;
    std::string m_failure;
};

// News taken until `seen` holds for it, however long it takes; what was taken is added up.
struct NewsWatch {
    explicit NewsWatch(VoiceHub& watched) : hub(watched) {}

    VoiceHub& hub;
    std::vector<std::string> lost;  // every input problem seen, in order
    bool back = false;
    std::vector<VoiceReport> reports;

    void Take() {
        VoiceHub::News news = hub.TakeNews();
        if (news.inputLost) lost.push_back(*news.inputLost);
        back = back || news.inputBack;
        reports.insert(reports.end(), news.reports.begin(), news.reports.end());
        EXPECT_EQ(news.problem, std::nullopt) << "a lost input is no end of voice follow";
    }
    void Until(const std::function<bool()>& seen) {
        while (!seen()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Take();
        }
    }
};

// A step the test lets happen once it has seen what came before it.
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_wake.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
};

// The microphone fails, then cannot be opened (the sound server is gone), then records again:
// the hub hears each, the worker tries again by itself, and what is said after the return is
// followed.
TEST(SpeechWorker, AMicrophoneThatGoesIsOpenedAgainAndFollowedOnItsReturn) {
    auto hub = std::make_shared<VoiceHub>();
    auto log = std::make_shared<FakeEngineLog>();
    hub->SetScript("one two three four five six seven eight nine ten");
    const std::deque<std::vector<HeardWords>> plan = {
        {{{"one", "two"}, true, 0.1}},  // before the microphone fails
        {},
        {{{"five", "six"}, true, 0.4}},  // after it is back
    };
    Gate lostSeen, refusalSeen;
    std::atomic<int> opened{0};
    const SpeechWorker::SourceOpener open =
        [&](std::string& error) -> std::unique_ptr<AudioSource> {
        switch (opened++) {
            case 0:
                return std::make_unique<FailingMicrophone>(2, "The microphone stopped recording.");
            case 1:
                lostSeen.Wait();
                error = "There is no microphone.";
                return nullptr;
            default:
                refusalSeen.Wait();
                return std::make_unique<WavFileSource>(
                    std::vector<int16_t>(2 * kSpeechChunkSamples), false);
        }
    };
    SpeechWorker worker(
        hub, [&] { return std::make_unique<FakeEngine>(log, plan); }, open,
        std::chrono::milliseconds(20));
    NewsWatch watch(*hub);
    watch.Until([&] { return !watch.lost.empty(); });
    lostSeen.Open();
    watch.Until([&] { return watch.lost.size() == 2; });
    EXPECT_FALSE(watch.back);
    refusalSeen.Open();
    while (!worker.Ended()) watch.Until([&] { return true; });
    watch.Take();
    EXPECT_THAT(watch.lost,
                ElementsAre("The microphone stopped recording.", "There is no microphone."));
    EXPECT_TRUE(watch.back);
    EXPECT_EQ(opened, 3);
    ASSERT_EQ(watch.reports.size(), 2u);
    EXPECT_EQ(watch.reports[0].word, 1);
    EXPECT_EQ(watch.reports[1].word, 5);
    EXPECT_EQ(log->prepared.size(), 1u) << "the script is not prepared again for a new input";
}

// A worker told to stop while its microphone is gone ends at once, however long it would wait
// before trying again; without reopening, a failed input ends voice follow with the problem.
TEST(SpeechWorker, ALostInputEndsVoiceFollowOnlyWhereItIsNotTriedAgain) {
    auto log = std::make_shared<FakeEngineLog>();
    const SpeechWorker::EngineMaker fake = [&]() -> std::unique_ptr<SpeechEngine> {
        return std::make_unique<FakeEngine>(log, std::deque<std::vector<HeardWords>>{});
    };
    const SpeechWorker::SourceOpener broken = [](std::string&) -> std::unique_ptr<AudioSource> {
        return std::make_unique<FailingMicrophone>(1, "The microphone stopped recording.");
    };
    {
        auto hub = std::make_shared<VoiceHub>();
        hub->SetScript("one two three");
        SpeechWorker worker(hub, fake, broken);
        const VoiceHub::News news = NewsAfter(worker, *hub);
        EXPECT_EQ(news.problem, "The microphone stopped recording.");
        EXPECT_EQ(news.inputLost, std::nullopt);
    }
    auto hub = std::make_shared<VoiceHub>();
    hub->SetScript("one two three");
    auto worker = std::make_unique<SpeechWorker>(hub, fake, broken, std::chrono::hours(1));
    NewsWatch watch(*hub);
    watch.Until([&] { return !watch.lost.empty(); });
    worker.reset();  // returns, rather than waiting out the hour
    EXPECT_FALSE(watch.back);
}

// A recogniser whose preparation takes a while, counting how many are being prepared at once.
class SlowEngine : public SpeechEngine {
public:
    SlowEngine(std::atomic<int>& preparing, std::atomic<int>& most)
        : m_preparing(preparing), m_most(most) {}
    bool Prepare(const std::vector<std::string>&, std::string&) override {
        const int now = ++m_preparing;
        int most = m_most;
        while (now > most && !m_most.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        --m_preparing;
        return true;
    }
    std::vector<std::string> UnpronounceableWords() const override { return {}; }
    std::vector<HeardWords> Feed(std::span<const int16_t>) override { return {}; }

private:
    std::atomic<int>& m_preparing;
    std::atomic<int>& m_most;
};

// Recognisers keep state of their library's own (PocketSphinx's log file): however many
// workers start together, one prepares at a time.
TEST(SpeechWorker, OneRecogniserIsSetUpAtATime) {
    std::atomic<int> preparing{0}, most{0};
    std::vector<std::shared_ptr<VoiceHub>> hubs;
    std::vector<std::unique_ptr<SpeechWorker>> workers;
    for (int i = 0; i < 12; ++i) {
        hubs.push_back(std::make_shared<VoiceHub>());
        hubs.back()->SetScript("one two three");
        workers.push_back(std::make_unique<SpeechWorker>(
            hubs.back(), [&] { return std::make_unique<SlowEngine>(preparing, most); },
            Silence(1)));
    }
    for (const auto& worker : workers) {
        while (!worker->Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(most, 1);
}

}  // namespace
