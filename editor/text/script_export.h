#pragma once

#include <QString>
#include <vector>

#include "editor/text/pasted_text.h"

class QPagedPaintDevice;

// How a printed script shows its colours: as the presentation does, its colours on its back
// colour filling the page; or on white paper, each colour darkened until it reads there.
enum class PrintColors { kAsOnStage, kInkFriendly };

// What a printed page needs besides the runs.
struct PrintLook {
    PrintColors colors = PrintColors::kInkFriendly;
    TColor backColor = 0x000000;
    QString face = QStringLiteral("DejaVu Sans");
    int pointSize = 12;
};

// ScriptRuns()
// The runs of the editor's text, as the toolbar and a save see them.
//   text "Hi you", stretches {0, 3, red bold}, {3, 3, white} -> {"Hi ", red, bold}, {"you", white}
std::vector<TPastedRun> ScriptRuns(const class TRichTextControl& control);

// MarkdownOf()
// The runs as Markdown: bold as **…**, italic as *…*, a marker line as a heading, and the
// characters Markdown would take for its own escaped. Emphasis ends at each line and keeps
// the blanks around it outside, as Markdown requires.
//   {"[A] Weather\nIt is ", plain}, {"hot", bold} -> "## \[A\] Weather\nIt is **hot**\n"
QString MarkdownOf(const std::vector<TPastedRun>& runs);

// InkColor()
// A colour as ink-friendly printing shows it on white: itself when it reads there (a contrast
// of at least 4.5), otherwise darkened until it does.
//   InkColor(0x0000FF) == 0x0000FF (red reads on white), InkColor(0xFFFFFF) is a dark grey
TColor InkColor(TColor color);

// PrintScript()
// Prints the runs on `device` page by page: each marker line as a heading, the text in the
// look's face and size, "Page N of M" at the foot of each page, in the look's colours.
// Returns the number of pages.
int PrintScript(QPagedPaintDevice& device, const std::vector<TPastedRun>& runs,
                const PrintLook& look);
