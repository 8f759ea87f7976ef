#pragma once

#include <QWidget>
#include <string>

class QShowEvent;
class QTextEdit;
class QTimer;

// How the process was asked to start: as the editor, or presenting a script file.
struct StartupRequest {
    bool presentScript = false;
    std::string scriptPath;
};

// Where Start writes the script it presents; set when the window is first shown.
extern std::string TempScriptFile;

// The editor window, the program's only window.
class TFormDialog : public QWidget {
    Q_OBJECT

public:
    explicit TFormDialog(StartupRequest startup = {}, QWidget* parent = nullptr);

    // Startup: joins the sample text into paragraphs, previews the colours, and in
    // presentation mode arms the timer that hands over to the presentation.
    void FormShow();
    // Loads the script named on the command line and starts presenting it.
    void TmrAnimateTimer();
    void ColorChanged();

    QTextEdit* MmoText = nullptr;
    QTimer* TmrAnimate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    StartupRequest m_startup;
    bool m_shown = false;
};
