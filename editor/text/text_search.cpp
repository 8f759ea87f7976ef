/*
 * Find and replace over a QTextDocument, with matchCase and wholeWords passed on as its find
 * flags. FindMatch wraps round the document, IsMatch checks a selection, and ReplaceAll replaces
 * every match in a single undo step.
 */
#include "editor/text/text_search.h"

#include <QTextDocument>

namespace {

QTextDocument::FindFlags FlagsOf(SearchOptions options, bool backward) {
    QTextDocument::FindFlags flags;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWords) flags |= QTextDocument::FindWholeWords;
    if (backward) flags |= QTextDocument::FindBackward;
    return flags;
}

}  // namespace

QTextCursor FindMatch(QTextDocument& document, const QString& term, const QTextCursor& from,
                      SearchOptions options, bool backward) {
    // An empty term finds nothing: a null cursor is returned.
    if (term.isEmpty()) return {};
    const QTextDocument::FindFlags flags = FlagsOf(options, backward);
    // Searching on from the selection's far end never finds the selection itself again.
    QTextCursor start(&document);
    start.setPosition(backward ? from.selectionStart() : from.selectionEnd());
    QTextCursor match = document.find(term, start, flags);
    // Nothing beyond the selection, so the search starts again from the other end; the result
    // stays null only when the term occurs nowhere.
    if (match.isNull()) {
        QTextCursor wrapped(&document);
        wrapped.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        match = document.find(term, wrapped, flags);
    }
    return match;
}

bool IsMatch(const QTextCursor& cursor, const QString& term, SearchOptions options) {
    if (!cursor.hasSelection() || term.isEmpty()) return false;
    QTextCursor before(cursor.document());
    before.setPosition(cursor.selectionStart());
    // The first match at or after the selection's start must cover exactly the selection.
    const QTextCursor match = cursor.document()->find(term, before, FlagsOf(options, false));
    return !match.isNull() && match.selectionStart() == cursor.selectionStart() &&
           match.selectionEnd() == cursor.selectionEnd();
}

void ReplaceSelection(QTextCursor& cursor, const QString& replacement) {
    if (!cursor.hasSelection()) return;
    QTextCursor first(cursor.document());
    first.setPosition(cursor.selectionStart() + 1);  // the format of the character before it
    const QTextCharFormat format = first.charFormat();
    // The replacement takes the format of the first replaced character.
    cursor.insertText(replacement, format);
}

int ReplaceAll(QTextDocument& document, const QString& term, const QString& replacement,
               SearchOptions options) {
    if (term.isEmpty()) return 0;
    const QTextDocument::FindFlags flags = FlagsOf(options, false);
    QTextCursor step(&document);
    // One edit block around every replacement, so a single Undo takes them all back.
    step.beginEditBlock();
    int count = 0;
    QTextCursor position(&document);
    for (;;) {
        QTextCursor match = document.find(term, position, flags);
        if (match.isNull()) break;
        ReplaceSelection(match, replacement);
        ++count;
        // Searching on from the end of the inserted text keeps a replacement that contains the
        // term from being matched again and again.
        position = match;  // just after the text put in
        position.clearSelection();
    }
    step.endEditBlock();
    return count;
}
