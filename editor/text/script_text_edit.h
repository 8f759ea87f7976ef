#pragma once

#include <QTextEdit>
#include <functional>

#include "editor/text/pasted_text.h"

// TScriptTextEdit
// The editor's text control. Rich text pasted or dropped into it keeps only what a script can
// hold (PastedRuns()): text from a web page or word processor comes in readable, in the
// presentation's colours, without sizes, faces or underlines the presentation cannot show.
// Plain text comes in as QTextEdit puts it, in the format at the caret.
class TScriptTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TScriptTextEdit(QWidget* parent);

    // The presentation's colours at the moment of a paste.
    std::function<TPasteColors()> pasteColors;
    // Ctrl+Shift+V: a paste of plain text only.
    std::function<void()> pastePlain;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
