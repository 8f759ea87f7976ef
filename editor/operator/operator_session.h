#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/presentation_link.h"
#include "editor/operator/operator_bar.h"

class LiveEdits;
class OperatorBarPlacement;
class QTextEdit;
class ReadingAnchor;
class ReadingLineHighlight;

// OperatorSession
// The editor's side of the presentation it started. After Start it looks for the presentation's
// announcement until it appears, then connects and shows the operator bar, marks the line being
// read in the text, lends the editor the operator keys and takes the script's edits to the
// presentation. When the presentation ends the bar closes, the mark and the keys go, and
// Finished() asks the owner to delete the session: the editor is as it was before Start.
class OperatorSession : public QObject {
    Q_OBJECT

public:
    struct Wiring {
        QWidget* window = nullptr;  // the editor window: owner of the bar, home of the keys
        QTextEdit* text = nullptr;
        // The file the presentation was started with, as its announcement names it.
        QString script;
        // Writes the text as a presented script, see LiveEdits.
        std::function<std::string()> writeScript;
        // Whether the presentation still runs; asked while its announcement has not appeared.
        std::function<bool()> presentationRuns;
        // Whether the bar would open on the screen the presentation covers. The bar then shows
        // only while the editor is the active program: over the talent's picture it would hide
        // the words being read.
        std::function<bool()> barOnPresentationScreen;
    };
    explicit OperatorSession(Wiring wiring, QObject* parent = nullptr);
    ~OperatorSession() override;

    // The bar, none until the presentation is connected.
    OperatorBar* Bar() const { return m_bar; }
    PresentationLink& Link() { return *m_link; }
    const ReadingLineHighlight& Highlight() const { return *m_highlight; }
    bool IsConnected() const { return m_bar != nullptr; }
    // Brings the bar back in view, e.g. after the user closed it while presenting.
    void ShowBar();
    // The script's settings changed: they go out with the next edits.
    void SettingsEdited();

signals:
    void Finished();

private:
    void LookForPresentation();
    void Connect(const PresentationAnnouncement& announcement);
    void StateReceived(const PresentationState& state);
    void End();
    void ShowBarWhereItHidesNothing(Qt::ApplicationState editorState);

    Wiring m_wiring;
    QTimer m_search;
    QElapsedTimer m_searching;
    PresentationLink* m_link;
    std::unique_ptr<ReadingAnchor> m_anchor;
    std::unique_ptr<ReadingLineHighlight> m_highlight;
    LiveEdits* m_edits = nullptr;
    // The window owns the bar and the keys: they may go before the session, with the window.
    QPointer<OperatorBar> m_bar;
    OperatorBarPlacement* m_placement = nullptr;  // the bar's, gone with it
    std::vector<QPointer<QShortcut>> m_keys;
    bool m_stateSeen = false;
    bool m_ended = false;
};
