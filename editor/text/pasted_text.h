#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "script/lookup_tables.h"

class QMimeData;
class QTextDocument;
class QTextEdit;

// The presentation's colours, which pasted text must be readable in.
struct TPasteColors {
    TColor fontColor = 0xFFFFFF;
    TColor backColor = 0x000000;
    // A copy from the editor's own text keeps every colour the user gave it, readable or not.
    bool keepOwnColors = false;
};

// A stretch of pasted text as a script can hold it.
struct TPastedRun {
    QString text;
    TColor color = 0xFFFFFF;
    bool bold = false;
    bool italic = false;

    bool operator==(const TPastedRun&) const = default;
};

// RichTextOf()
// The rich text a paste or drop offers (the editor's own, HTML or Markdown), or nullptr when it
// offers plain text only.
std::unique_ptr<QTextDocument> RichTextOf(const QMimeData& data);

// Whether the data was copied or dragged from a Qt text control, such as the editor's own text:
// only those offer an OpenDocument text besides their HTML.
bool IsCopyFromQtText(const QMimeData& data);

// PastedRuns()
// Rich text as the runs a script can hold: its characters with their colour, bold and italic;
// faces, sizes, underlines, backgrounds, links and images go, and each paragraph, heading, list
// item or table cell is a line of its own. A stretch without a colour of its own, or with one
// that cannot be read on the back colour (IsReadableOn()), takes the font colour.
//   "<p>Say <b>hi</b></p><p style='color:#000'>now</p>" with white on black
//   -> {"Say ", white}, {"hi", white, bold}, {"\nnow", white}
std::vector<TPastedRun> PastedRuns(const QTextDocument& document, const TPasteColors& colors);

// PlainPastedRuns()
// A plain text as one run of the given style, its line breaks (CR LF, CR, LF) as "\n".
std::vector<TPastedRun> PlainPastedRuns(const QString& text, const TPastedRun& style);

// IsReadableOn()
// False for text the eye can hardly tell from the background: a contrast ratio (as web
// accessibility guides measure it) below 1.5, such as black, near-black grey or navy on black.
//   IsReadableOn(0x000000, 0x000000) == false, IsReadableOn(0x333333, 0x000000) == true
bool IsReadableOn(TColor color, TColor background);

// InsertPastedRuns()
// Puts the runs in place of the edit's selection as one step of Undo, in the face and size of
// the text at the caret.
void InsertPastedRuns(QTextEdit& edit, const std::vector<TPastedRun>& runs);
