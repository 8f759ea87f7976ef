#pragma once

#include <QProgressBar>
#include <QString>

class QAudioSource;
class QIODevice;

// MicrophoneLevel
// A level meter for the options dialog: how loud the chosen microphone hears the room, so the
// user can see it works before a presentation. It listens only while shown.
class MicrophoneLevel : public QProgressBar {
    Q_OBJECT

public:
    explicit MicrophoneLevel(QWidget* parent = nullptr);
    ~MicrophoneLevel() override;

    // Listens to the input with this description (the default input when empty). False, with
    // the meter empty and its tooltip saying why, when there is no such input to listen to.
    bool Listen(const QString& microphone);
    void StopListening();
    // Why the last Listen() failed, in a sentence for the user; empty while it listens.
    QString Problem() const { return m_problem; }

private:
    void ReadLevel();

    QAudioSource* m_source = nullptr;
    QIODevice* m_input = nullptr;
    QString m_problem;
};
