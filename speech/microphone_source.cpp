#include "speech/microphone_source.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

constexpr char kNoInput[] =
    "There is no microphone: no sound input device was found, or no sound server (PulseAudio or "
    "PipeWire) is running.";

// Samples recorded and not yet read, shared by the recording thread and the speech thread.
class SampleQueue {
public:
    void Push(const int16_t* samples, std::size_t count) {
        {
            std::lock_guard lock(m_mutex);
            m_samples.insert(m_samples.end(), samples, samples + count);
            // A reader that stopped reading must not make the queue grow without end: a
            // minute is kept.
            const std::size_t most = std::size_t(kSpeechSampleRate) * 60;
            if (m_samples.size() > most) m_samples.erase(m_samples.begin(), m_samples.end() - most);
        }
        m_wake.notify_all();
    }

    void End(std::string error) {
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
            if (m_error.empty()) m_error = std::move(error);
        }
        m_wake.notify_all();
    }

    bool Pop(std::vector<int16_t>& chunk, std::string& error) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [&] { return m_ended || m_samples.size() >= kSpeechChunkSamples; });
        if (m_ended) {
            error = m_error;
            return false;
        }
        chunk.assign(m_samples.begin(), m_samples.begin() + kSpeechChunkSamples);
        m_samples.erase(m_samples.begin(), m_samples.begin() + kSpeechChunkSamples);
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<int16_t> m_samples;
    bool m_ended = false;
    std::string m_error;
};

// Where Qt writes what it records: straight on into the queue.
class QueueDevice : public QIODevice {
public:
    explicit QueueDevice(SampleQueue& queue) : m_queue(queue) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        m_pending.append(data, length);
        const qsizetype whole = m_pending.size() / 2 * 2;
        std::vector<int16_t> samples(std::size_t(whole / 2));
        std::memcpy(samples.data(), m_pending.constData(), std::size_t(whole));
        m_pending.remove(0, whole);
        m_queue.Push(samples.data(), samples.size());
        return length;
    }

private:
    SampleQueue& m_queue;
    QByteArray m_pending;  // an odd byte left over
};

// A microphone recording on a Qt thread of its own.
class MicrophoneSource : public AudioSource {
public:
    ~MicrophoneSource() override {
        if (m_context) {
            QMetaObject::invokeMethod(
                m_context,
                [this] {
                    if (m_audio) m_audio->stop();
                    delete m_audio;
                    delete m_device;
                },
                Qt::BlockingQueuedConnection);
            m_context->deleteLater();  // on its own thread, as that thread ends
        }
        m_thread.quit();
        m_thread.wait();
    }

    bool Open(const std::string& name, std::string& error) {
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_context, [&] { error = StartRecording(name); }, Qt::BlockingQueuedConnection);
        return error.empty();
    }

    bool Read(std::vector<int16_t>& chunk, std::string& error) override {
        return m_queue.Pop(chunk, error);
    }
    void Stop() override { m_queue.End({}); }

private:
    // On the recording thread: the error, or empty when recording runs.
    std::string StartRecording(const std::string& name) {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        if (inputs.isEmpty()) return kNoInput;
        QAudioDevice device = QMediaDevices::defaultAudioInput();
        for (const QAudioDevice& input : inputs) {
            if (input.description().toStdString() == name) device = input;
        }
        if (device.isNull()) device = inputs.front();
        QAudioFormat format;
        format.setSampleRate(kSpeechSampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        const std::string described =
            "The microphone \"" + device.description().toStdString() + "\"";
        if (!device.isFormatSupported(format)) return described + " cannot record 16 kHz mono.";
        m_audio = new QAudioSource(device, format);
        m_device = new QueueDevice(m_queue);
        QObject::connect(
            m_audio, &QAudioSource::stateChanged, m_audio, [this, described](QAudio::State state) {
                if (state == QAudio::StoppedState && m_audio->error() != QAudio::NoError) {
                    m_queue.End(described + " stopped recording.");
                }
            });
        m_audio->start(m_device);
        if (m_audio->error() != QAudio::NoError) return described + " cannot be opened.";
        return {};
    }

    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread
    QAudioSource* m_audio = nullptr;
    QueueDevice* m_device = nullptr;
    SampleQueue m_queue;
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
    if (QCoreApplication::instance() == nullptr) {
        error = kNoInput;
        return nullptr;
    }
    auto source = std::make_unique<MicrophoneSource>();
    if (!source->Open(name, error)) return nullptr;
    return source;
}
