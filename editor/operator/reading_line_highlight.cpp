#include "editor/operator/reading_line_highlight.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Light enough to read dark or bright text through, on the editor's dark and light backgrounds.
const QColor kMarkColor(255, 214, 0, 110);

// From `anchor` to the end of the editor's line that holds it; at a line's very end, the next
// line. Before the text is laid out, to the end of the paragraph.
QTextCursor LineFrom(const QTextCursor& anchor) {
    QTextCursor marked = anchor;
    marked.clearSelection();
    const QTextBlock block = anchor.block();
    const int start = anchor.positionInBlock();
    int end = block.length() - 1;
    if (const QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
        QTextLine line = layout->lineForTextPosition(start);
        if (line.isValid() && line.textStart() + line.textLength() <= start &&
            line.lineNumber() + 1 < layout->lineCount()) {
            line = layout->lineAt(line.lineNumber() + 1);
        }
        if (line.isValid()) end = std::min(end, line.textStart() + line.textLength());
    }
    marked.setPosition(block.position() + std::max(start, end), QTextCursor::KeepAnchor);
    return marked;
}

}  // namespace

ReadingLineHighlight::ReadingLineHighlight(QTextEdit* edit, int userPauseMs)
    : m_edit(edit), m_userPauseMs(userPauseMs) {
    // Moving the mark never moves the cursor, and the view moves by setValue(), which triggers
    // no slider action: these come from the user alone.
    connect(edit, &QTextEdit::cursorPositionChanged, this, &ReadingLineHighlight::UserWorked);
    connect(edit->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &ReadingLineHighlight::UserWorked);
}

void ReadingLineHighlight::UserWorked() {
    m_sinceUserWork.start();
}

// The text control has no other extra selections: the mark may set the list as a whole.
void ReadingLineHighlight::Show(const std::optional<QTextCursor>& anchor) {
    if (!anchor) {
        m_edit->setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection selection;
    selection.cursor = LineFrom(*anchor);
    selection.format.setBackground(kMarkColor);
    m_edit->setExtraSelections({selection});
    KeepInView(*anchor);
}

QTextCursor ReadingLineHighlight::Marked() const {
    const QList<QTextEdit::ExtraSelection> selections = m_edit->extraSelections();
    return selections.isEmpty() ? QTextCursor() : selections.first().cursor;
}

// Scrolls only when the line left the visible part, and then puts it a third down, where the
// talent reads it: the view does not creep along with every line.
void ReadingLineHighlight::KeepInView(const QTextCursor& anchor) {
    if (m_sinceUserWork.isValid() && m_sinceUserWork.elapsed() < m_userPauseMs) return;
    const QRect line = m_edit->cursorRect(anchor);
    const QRect visible = m_edit->viewport()->rect();
    if (visible.contains(line.topLeft()) && visible.contains(line.bottomLeft())) return;
    QScrollBar* bar = m_edit->verticalScrollBar();
    bar->setValue(bar->value() + line.top() - visible.height() / 3);
}
