#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

struct SearchOptions {
    bool matchCase = false;
    bool wholeWords = false;
};

// FindMatch()
// The next occurrence of `term` after the selection of `from` (before it, searching backward),
// going round the end of the text once. A null cursor when the text holds none. The match is
// the returned cursor's selection.
//   text "a cat, a cat", from the caret at 3, term "cat" -> selection 9..12; from 10 -> 2..5
QTextCursor FindMatch(QTextDocument& document, const QString& term, const QTextCursor& from,
                      SearchOptions options, bool backward = false);

// IsMatch()
// Whether the selection of `cursor` is an occurrence of `term` under `options`.
bool IsMatch(const QTextCursor& cursor, const QString& term, SearchOptions options);

// ReplaceSelection()
// Replaces the selected text by `replacement`, which takes the colour and style of the first
// replaced character, so the run it lies in keeps its formatting.
void ReplaceSelection(QTextCursor& cursor, const QString& replacement);

// ReplaceAll()
// Replaces every occurrence, from the start of the text to its end, as one undo step. Text that
// a replacement puts in is not searched again. Returns how many were replaced.
//   "cat cats" with "cat" -> "a cat": "a cat a cats", 2
int ReplaceAll(QTextDocument& document, const QString& term, const QString& replacement,
               SearchOptions options);
