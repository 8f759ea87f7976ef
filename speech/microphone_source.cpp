#include "speech/microphone_source.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>

namespace {

constexpr char kNoInput[] =
    "There is no microphone: no sound input device was found, or no sound server (PulseAudio or "
    "PipeWire) is running.";

struct SimpleDeleter {
    void operator()(pa_simple* stream) const { pa_simple_free(stream); }
};
using SimpleStream = std::unique_ptr<pa_simple, SimpleDeleter>;

// The sound server's name for the input described as `description`; empty (the server's default
// input) when none is: Qt lists the inputs, and on Linux a device's id is that name.
std::string ServerNameOf(const std::string& description) {
    if (description.empty() || QCoreApplication::instance() == nullptr) return {};
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        if (input.description().toStdString() == description) return input.id().toStdString();
    }
    return {};
}

// A microphone recorded through the sound server's simple interface. Each one opens a
// connection of its own, so a server that went and came back is reached again by opening anew
// (Qt Multimedia keeps one connection for the whole program, and never makes another). Read()
// blocks for a chunk, which a microphone delivers every 100 ms; Stop() takes effect at the next.
class MicrophoneSource : public AudioSource {
public:
    MicrophoneSource(SimpleStream stream, std::string described)
        : m_stream(std::move(stream)), m_described(std::move(described)) {}

    bool Read(std::vector<int16_t>& chunk, std::string& error) override {
        if (m_stopped) return false;
        chunk.resize(kSpeechChunkSamples);
        int failure = 0;
        if (pa_simple_read(m_stream.get(), chunk.data(), chunk.size() * sizeof(int16_t), &failure) <
            0) {
            error = m_described + " stopped recording.";
            return false;
        }
        return !m_stopped;
    }
    void Stop() override { m_stopped = true; }

private:
    SimpleStream m_stream;
    std::string m_described;
    std::atomic<bool> m_stopped{false};
};

}  // namespace

std::vector<std::string> MicrophoneNames() {
    std::vector<std::string> names;
    if (QCoreApplication::instance() == nullptr) return names;
    const QAudioDevice preferred = QMediaDevices::defaultAudioInput();
    if (!preferred.isNull()) names.push_back(preferred.description().toStdString());
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        if (input.id() != preferred.id()) names.push_back(input.description().toStdString());
    }
    return names;
}

std::unique_ptr<AudioSource> OpenMicrophone(const std::string& name, std::string& error) {
    const std::string serverName = ServerNameOf(name);
    const pa_sample_spec format{PA_SAMPLE_S16LE, uint32_t(kSpeechSampleRate), 1};
    // Chunks as the recogniser takes them: the server hands over every 100 ms.
    pa_buffer_attr buffering{};
    buffering.maxlength = uint32_t(-1);
    buffering.fragsize = uint32_t(kSpeechChunkSamples * sizeof(int16_t));
    int failure = 0;
    SimpleStream stream(pa_simple_new(nullptr, "Lumacue Pro", PA_STREAM_RECORD,
                                      serverName.empty() ? nullptr : serverName.c_str(),
                                      "Voice follow", &format, nullptr, &buffering, &failure));
    if (!stream) {
        const bool noServer = failure == PA_ERR_CONNECTIONREFUSED || failure == PA_ERR_ACCESS ||
                              failure == PA_ERR_INVALIDSERVER || failure == PA_ERR_NOENTITY;
        error = noServer || name.empty()
                    ? std::string(kNoInput)
                    : "The microphone \"" + name + "\" cannot be opened: " + pa_strerror(failure);
        return nullptr;
    }
    const std::string described =
        name.empty() ? "The microphone" : "The microphone \"" + name + "\"";
    return std::make_unique<MicrophoneSource>(std::move(stream), described);
}
