#pragma once

#include <QObject>

class FindReplaceDialog;
class MarkerPanel;
class QPoint;
class QTimer;
class Spelling;
class TFormDialog;

// WritingAids
// What the editor offers for writing on top of the designed window: find and replace, spell
// checking, the word count with the reading time, markers with the target time, and files
// dropped on the window. Owned by the window.
class WritingAids : public QObject {
public:
    explicit WritingAids(TFormDialog& form);

    // The find and replace window, made on first use.
    FindReplaceDialog& FindReplace();
    void ShowFind();
    void ShowReplace();

    // Shows the text's word count and reading time in the tooltips of the text and of Start.
    // Typing updates them after a short pause, so that long scripts are not counted per key.
    void UpdateWordCount();
    bool WordCountPending() const;

    Spelling& Spell() { return *m_spelling; }
    // Opens the dictionary for the user's language, unless one was chosen already. The window
    // made the moment the editor shows; never for a window that only stands for a presentation's
    // start, whose process shows nothing that spell checking would mark.
    void OpenDictionary();

    // The markers and target time window, made on first use; Ctrl+Shift+M shows it. Ctrl+M
    // inserts a marker at the start of the cursor's paragraph.
    MarkerPanel& Markers();
    void ShowMarkers();
    void InsertMarker();

private:
    void ShowTextMenu(const QPoint& place);

    TFormDialog& m_form;
    Spelling* m_spelling;
    FindReplaceDialog* m_findReplace = nullptr;
    MarkerPanel* m_markers = nullptr;
    QTimer* m_wordCountTimer;
};
