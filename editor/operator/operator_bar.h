#pragma once

#include <QJsonObject>
#include <QString>
#include <QWidget>

#include "control/presentation_link.h"

class QComboBox;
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

// MarkerText()
// The marker line of the bar: "Marker: A12", "Marker: none yet" before the first one, or
// "No markers" for a script without any.
QString MarkerText(const PresentationState& state);

// OperatorBar
// The small window beside the editor from which an operator steers the presentation this editor
// started: play/pause, slower/faster with the speed in px/s and words per minute, direction,
// blank, jump back/on, the current marker with previous/next and a list to go to any marker,
// voice follow and how it fares, the elapsed and remaining time, Send for the script's edits,
// and apart from the rest End, which asks first. Its own window, so the editor's designed
// controls stay exactly as they are; a narrow column, so it finds room beside the editor. It only
// shows the state and names commands; the session sends them.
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
    QPushButton* PreviousMarkerButton() const { return m_previousMarker; }
    QPushButton* NextMarkerButton() const { return m_nextMarker; }
    // The script's markers, after a first entry that only names the list; choosing one jumps.
    QComboBox* MarkerList() const { return m_markerList; }
    // End asks before anything is sent: "End now" ends, "Keep presenting" takes the question
    // back.
    QPushButton* EndButton() const { return m_end; }
    QPushButton* EndNowButton() const { return m_endNow; }
    QPushButton* KeepPresentingButton() const { return m_keepPresenting; }
    QPushButton* VoiceButton() const { return m_voice; }
    QPushButton* SendButton() const { return m_send; }
    QLabel* SpeedLabel() const { return m_speedLabel; }
    QLabel* TimeLabel() const { return m_timeLabel; }
    QLabel* MarkerLabel() const { return m_markerLabel; }
    QLabel* NoticeLabel() const { return m_notice; }
    QLabel* VoiceLabel() const { return m_voiceLabel; }

signals:
    // A button names a command of the presentation, with its arguments.
    void Command(const QString& name, const QJsonObject& arguments);
    // Send: the script's edits now.
    void SendRequested();

private:
    QPushButton* AddCommandButton(const QString& text, const QString& tip, const QString& command);
    QWidget* BuildEndRow();
    void AskToEnd(bool asking);
    void ShowMarkers(const PresentationState& state);

    QPushButton* m_pause = nullptr;
    QPushButton* m_slower = nullptr;
    QPushButton* m_faster = nullptr;
    QPushButton* m_direction = nullptr;
    QPushButton* m_blank = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_on = nullptr;
    QPushButton* m_previousMarker = nullptr;
    QPushButton* m_nextMarker = nullptr;
    QComboBox* m_markerList = nullptr;
    QPushButton* m_end = nullptr;
    QWidget* m_endQuestion = nullptr;
    QPushButton* m_endNow = nullptr;
    QPushButton* m_keepPresenting = nullptr;
    QPushButton* m_voice = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_speedLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_markerLabel = nullptr;
    QLabel* m_voiceLabel = nullptr;
    QLabel* m_notice = nullptr;
    // What the state-dependent buttons send, from the last state: pause or resume, the other
    // direction, blank or unblank.
    PresentationState m_state;
};
