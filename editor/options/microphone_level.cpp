/*
 * A progress bar that opens a 16 kHz mono 16-bit audio source on the chosen input and shows the
 * loudest sample of each read as 0 to 100. Listen replaces any source already open. StopListening,
 * which the destructor also runs, frees the source and empties the bar.
 */
#include "editor/options/microphone_level.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cstdlib>
#include <cstring>

MicrophoneLevel::MicrophoneLevel(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setAccessibleName(tr("Microphone level"));
}

MicrophoneLevel::~MicrophoneLevel() {
    StopListening();
}

bool MicrophoneLevel::Listen(const QString& microphone) {
    StopListening();
    m_problem.clear();
    QAudioDevice device = QMediaDevices::defaultAudioInput();
    // The last input whose description matches wins; with no match, the default input stays.
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        if (input.description() == microphone) device = input;
    }
    if (device.isNull()) {
        m_problem = tr("No microphone was found, or no sound server is running.");
        setToolTip(m_problem);
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = new QAudioSource(device, format, this);
    m_input = m_source->start();
    if (m_input == nullptr) {
        StopListening();
        m_problem = tr("The microphone \"%1\" cannot be opened.").arg(device.description());
        setToolTip(m_problem);
        return false;
    }
    connect(m_input, &QIODevice::readyRead, this, &MicrophoneLevel::ReadLevel);
    setToolTip(tr("What \"%1\" hears").arg(device.description()));
    return true;
}

void MicrophoneLevel::StopListening() {
    if (m_source) {
        m_source->stop();
        delete m_source;
    }
    m_source = nullptr;
    m_input = nullptr;
    setValue(0);
}

// The loudest sample of what came in, on a scale that shows speech near the middle.
void MicrophoneLevel::ReadLevel() {
    const QByteArray bytes = m_input->readAll();
    int peak = 0;
    // Reads byte pairs as native-order samples; an odd trailing byte is skipped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.constData() + i, sizeof sample);
        peak = std::max(peak, std::abs(int(sample)));
    }
    // Doubled after scaling, so half of full scale already fills the bar: a peak of 8192 gives 25,
    // shown as 50.
    setValue(std::min(100, peak * 100 / 32768 * 2));
}
