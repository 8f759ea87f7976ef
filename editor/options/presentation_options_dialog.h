#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "platform/output_screen.h"
#include "script/presentation_options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class RemoteOptionsSection;
class MicrophoneLevel;

// "Presentation options": the user's preferences a script does not carry. The screen list
// offers the primary screen and every connected screen by name and size; a saved screen that is
// not connected stays in the list, marked so. Voice follow names the microphone to listen to,
// with a level meter that shows it hears the room while voice follow is chosen, and below it,
// in words, why it cannot when it cannot (no microphone, no sound server).
class PresentationOptionsDialog : public QDialog {
    Q_OBJECT

public:
    PresentationOptionsDialog(const std::vector<OutputScreen>& screens,
                              const PresentationOptions& options, QWidget* parent = nullptr);

    // The choices as they stand in the dialog.
    PresentationOptions Options() const;

    QComboBox* screenList = nullptr;
    QCheckBox* readingCue = nullptr;
    QSpinBox* readingCueHeight = nullptr;
    QCheckBox* countdown = nullptr;
    QSpinBox* countdownSeconds = nullptr;
    QComboBox* clock = nullptr;
    QCheckBox* readingPace = nullptr;
    QSpinBox* readingPaceWordsPerMinute = nullptr;
    QCheckBox* fitToTarget = nullptr;
    QCheckBox* firstLineAtReadingLine = nullptr;
    QComboBox* progress = nullptr;
    QComboBox* markers = nullptr;
    QCheckBox* voiceFollow = nullptr;
    QComboBox* microphone = nullptr;
    MicrophoneLevel* microphoneLevel = nullptr;
    QLabel* microphoneProblem = nullptr;  // shown only while the meter cannot listen
    QLabel* keys = nullptr;
    RemoteOptionsSection* remote = nullptr;

protected:
    // The level meter listens only while the dialog is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void()> m_listen;
};

// AddPresentationOptionsAccess()
// Ctrl+, anywhere in `window` and a context menu on `startButton` open the dialog on the saved
// options, listing the screens `screens` returns; OK saves the choices and then calls `saved`.
// The window's own controls stay as they are. Returns the context menu, for further entries.
QMenu* AddPresentationOptionsAccess(QWidget& window, QPushButton& startButton,
                                    std::function<std::vector<OutputScreen>()> screens,
                                    std::function<void()> saved = {});

// Opens the dialog over `parent` without blocking; OK saves the choices and calls `saved`.
PresentationOptionsDialog* OpenPresentationOptions(QWidget& parent,
                                                   const std::vector<OutputScreen>& screens,
                                                   std::function<void()> saved = {});
