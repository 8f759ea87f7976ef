#pragma once

#include <QDialog>

#include "editor/text/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

// FindReplaceDialog
// A small window beside the editor that finds text in it and replaces it; the user goes on
// writing while it is open. Found text becomes the text's selection. Replacing keeps the
// formatting of the run it happens in, and Replace all is one undo step.
class FindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    FindReplaceDialog(QTextEdit* edit, QWidget* parent);

    // Shows the dialog for finding only, or with the replace field; a one-line selection in the
    // text becomes the term to find.
    void ShowFind();
    void ShowReplace();

    void FindNext();
    void FindPrevious();
    // Replaces the selection when it is a match, then selects the next match.
    void ReplaceNext();
    void ReplaceAllMatches();

    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* ChkMatchCase = nullptr;
    QCheckBox* ChkWholeWords = nullptr;
    QPushButton* BtnFindNext = nullptr;
    QPushButton* BtnFindPrevious = nullptr;
    QPushButton* BtnReplace = nullptr;
    QPushButton* BtnReplaceAll = nullptr;
    QLabel* Status = nullptr;

signals:
    // The text was changed by a replacement.
    void TextReplaced();

private:
    void ShowWithReplace(bool replace);
    bool Find(bool backward);
    SearchOptions Options() const;

    QTextEdit* m_edit;
    QLabel* m_replaceLabel = nullptr;
};
