#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "speech/audio_source.h"
#include "speech/speech_engine.h"
#include "speech/voice_hub.h"

// SpeechWorker
// The speech thread: sound from its source goes chunk by chunk into the recogniser, and each
// hypothesis with words into the aligner, whose tracked word goes to the hub. The script is
// prepared (and prepared again when the hub has a new one) before the next chunk is fed, so a
// live edit is followed from the next words on. The engine is made and prepared before the
// source opens, so no sound waits in a queue while a model is built. Neither the recogniser nor
// the sound ever runs on the frame loop.
//
// Recognisers are set up one at a time in the whole program (PocketSphinx's set-up changes
// state of the library's own), and a worker being destroyed gives up its turn, or its wait for
// one, at once: quick switches on and off never pile up threads that build models nobody uses.
//
// Without an engine, or with a script the engine cannot follow, the hub gets the problem and the
// thread ends; a source that simply ends (a file read to its end) ends it quietly. A source that
// cannot open or fails ends it with the problem too, unless the worker was given `reopenEvery`
// (a microphone): then the hub hears that the input is lost, the source is opened again at that
// interval until it records, and the hub hears that the input is back.
class SpeechWorker {
public:
    using EngineMaker = std::function<std::unique_ptr<SpeechEngine>()>;
    // Opens the source, or returns nullptr with `error` saying why.
    using SourceOpener = std::function<std::unique_ptr<AudioSource>(std::string& error)>;

    SpeechWorker(std::shared_ptr<VoiceHub> hub, EngineMaker makeEngine, SourceOpener openSource,
                 std::optional<std::chrono::milliseconds> reopenEvery = std::nullopt);
    // Stops the source and waits for the thread.
    ~SpeechWorker();
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    // Whether the thread has ended (for tests and the benchmark).
    bool Ended() const { return m_ended; }

private:
    void Run();
    // Waits before the next try to open the source; false when told to stop meanwhile.
    bool WaitToReopen();

    std::shared_ptr<VoiceHub> m_hub;
    EngineMaker m_makeEngine;
    SourceOpener m_openSource;
    std::optional<std::chrono::milliseconds> m_reopenEvery;
    std::mutex m_sourceMutex;
    std::condition_variable m_wake;   // a stop, for a wait to reopen
    AudioSource* m_source = nullptr;  // while open, for Stop() from the destructor
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

// RetireSpeechWorker()
// Stops `worker` without waiting for it (the frame loop must not wait for a model being built):
// it gives up its set-up turn and ends on a thread of its own.
void RetireSpeechWorker(std::unique_ptr<SpeechWorker> worker);
