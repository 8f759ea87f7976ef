#pragma once

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include "control/presentation_link.h"

class QLabel;
class QPushButton;

// Minutes and seconds of a running time: 83.4 -> "1:23", 3725 -> "62:05", none -> "--:--".
QString RunningTime(std::optional<double> seconds);

// TargetTimeText()
// How a presentation fitted to its target time stands: "on time" within kOnTimeSeconds, else
// "0:20 behind" or "0:20 ahead" (how late or early the end comes at the current speed).
inline constexpr double kOnTimeSeconds = 2;
QString TargetTimeText(double secondsBehind);

// VoiceText()
// The voice follow line: off, "listening", "following", "listening — lost place", or
// unavailable and why; with the words the recogniser cannot be told to expect.
QString VoiceText(const PresentationState& state);

// OperatorBar
// The small window beside the editor from which an operator steers the presentation this editor
// started: play/pause, slower/faster with the speed in px/s and words per minute, direction,
// blank, jump back/on, voice follow and how it fares, the elapsed and remaining time, End, and Send
// for the script's edits. Its own window, so the editor's designed controls stay exactly as they
// are. It only shows the state and names commands; the session sends them.
class OperatorBar : public QWidget {
    Q_OBJECT

public:
    explicit OperatorBar(QWidget* owner);

    void ShowState(const PresentationState& state);
    // The line under the controls: how the last edits fared, or a refused command.
    void ShowNotice(const QString& text);

    QPushButton* PauseButton() const { return m_pause; }
    QPushButton* SlowerButton() const { return m_slower; }
    QPushButton* FasterButton() const { return m_faster; }
    QPushButton* DirectionButton() const { return m_direction; }
    QPushButton* BlankButton() const { return m_blank; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* OnButton() const { return m_on; }
    QPushButton* EndButton() const { return m_end; }
    QPushButton* VoiceButton() const { return m_voice; }
    QPushButton* SendButton() const { return m_send; }
    QLabel* SpeedLabel() const { return m_speedLabel; }
    QLabel* TimeLabel() const { return m_timeLabel; }
    QLabel* NoticeLabel() const { return m_notice; }
    QLabel* VoiceLabel() const { return m_voiceLabel; }

signals:
    // A button names a command of the presentation, with its arguments.
    void Command(const QString& name, const QJsonObject& arguments);
    // Send: the script's edits now.
    void SendRequested();

private:
    QPushButton* AddCommandButton(const QString& text, const QString& tip, const QString& command);

    QPushButton* m_pause = nullptr;
    QPushButton* m_slower = nullptr;
    QPushButton* m_faster = nullptr;
    QPushButton* m_direction = nullptr;
    QPushButton* m_blank = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_on = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_voice = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_voiceLabel = nullptr;
    QLabel* m_notice = nullptr;
    // What the state-dependent buttons send, from the last state: pause or resume, the other
    // direction, blank or unblank.
    PresentationState m_state;
};
