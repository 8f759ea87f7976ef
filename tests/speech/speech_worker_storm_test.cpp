// Voice follow switched on and off quickly, with the real recogniser: a storm of toggles leaves
// no threads behind and never sets up two recognisers at once.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "speech/pocketsphinx_engine.h"
#include "speech/speech_worker.h"

namespace {

// A microphone in a silent room: a chunk of silence every 100 ms until it is stopped.
class SilentMicrophone : public AudioSource {
public:
    bool Read(std::vector<int16_t>& chunk, std::string&) override {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, std::chrono::milliseconds(100), [&] { return m_stopped; })) {
            return false;
        }
        chunk.assign(kSpeechChunkSamples, 0);
        return true;
    }
    void Stop() override {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
};

std::size_t ThreadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A script of a few hundred words, for a model that takes a while to build.
std::string Script() {
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text +=
            "The fishing fleet returned early this morning after storms battered the "
            "northern coast, and repairs to the old breakwater begin on Thursday. ";
    }
    return text;
}

// 200 toggles 30 ms apart, as V pressed twice or the Voice button clicked twice over and over.
TEST(SpeechWorkerStorm, ThreadsAreBackToTheirLevelWithinTwoSecondsOfTheLastToggle) {
    if (!std::filesystem::exists(std::filesystem::path(DefaultEnglishModelDir()) / "en-us")) {
        GTEST_SKIP() << "no English speech model (package pocketsphinx-en-us)";
    }
    const std::string script = Script();
    std::thread([] {}).join();  // a thread first, so that any helper thread a tool adds is there
    const std::size_t before = ThreadCount();
    std::size_t most = before;
    std::unique_ptr<SpeechWorker> worker;
    for (int toggle = 0; toggle < 200; ++toggle) {
        if (!worker) {
            auto hub = std::make_shared<VoiceHub>();
            hub->SetScript(script);
            worker = std::make_unique<SpeechWorker>(
                hub, [] { return std::make_unique<PocketSphinxEngine>(); },
                [](std::string&) -> std::unique_ptr<AudioSource> {
                    return std::make_unique<SilentMicrophone>();
                });
        } else {
            RetireSpeechWorker(std::move(worker));
        }
        most = std::max(most, ThreadCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const auto lastToggle = std::chrono::steady_clock::now();
    while (ThreadCount() > before &&
           std::chrono::steady_clock::now() - lastToggle < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double settled =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - lastToggle).count();
    std::cout << "threads: " << before << " before, at most " << most << " in the storm, back in "
              << settled << " s\n";
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_LE(settled, 2.0);
}

}  // namespace
