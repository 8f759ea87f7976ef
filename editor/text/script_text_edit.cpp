/*
 * Routes rich pastes and drops through PastedRuns, and Ctrl+Shift+V to the pastePlain callback,
 * leaving all else to QTextEdit.
 */
#include "editor/text/script_text_edit.h"

#include <QKeyEvent>
#include <QTextDocument>

TScriptTextEdit::TScriptTextEdit(QWidget* parent) : QTextEdit(parent) {}

void TScriptTextEdit::insertFromMimeData(const QMimeData* source) {
    const std::unique_ptr<QTextDocument> rich =
        source != nullptr && acceptRichText() ? RichTextOf(*source) : nullptr;
    // A null source, rich text not accepted, or no document from RichTextOf: QTextEdit inserts as
    // usual.
    if (!rich) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    TPasteColors colors = pasteColors ? pasteColors() : TPasteColors{};
    colors.keepOwnColors = IsCopyFromQtText(*source);
    InsertPastedRuns(*this, PastedRuns(*rich, colors));
}

void TScriptTextEdit::keyPressEvent(QKeyEvent* event) {
    // Exactly Ctrl and Shift, keypad flag aside; without a pastePlain callback the keys go to
    // QTextEdit.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_V && modifiers == (Qt::ControlModifier | Qt::ShiftModifier) &&
        pastePlain) {
        pastePlain();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}
