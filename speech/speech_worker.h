#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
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
// Without an engine, with a script the engine cannot follow, or with a source that cannot open
// or fails, the hub gets the problem and the thread ends; a source that simply ends (a file read
// to its end) ends it quietly.
class SpeechWorker {
public:
    using EngineMaker = std::function<std::unique_ptr<SpeechEngine>()>;
    // Opens the source, or returns nullptr with `error` saying why.
    using SourceOpener = std::function<std::unique_ptr<AudioSource>(std::string& error)>;

    SpeechWorker(std::shared_ptr<VoiceHub> hub, EngineMaker makeEngine, SourceOpener openSource);
    // Stops the source and waits for the thread.
    ~SpeechWorker();
    SpeechWorker(const SpeechWorker&) = delete;
    SpeechWorker& operator=(const SpeechWorker&) = delete;

    // Whether the thread has ended (for tests and the benchmark).
    bool Ended() const { return m_ended; }

private:
    void Run();

    std::shared_ptr<VoiceHub> m_hub;
    EngineMaker m_makeEngine;
    SourceOpener m_openSource;
    std::mutex m_sourceMutex;
    AudioSource* m_source = nullptr;  // while open, for Stop() from the destructor
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};
