#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "editor/text/display_breaks.h"
#include "script/lookup_tables.h"

class QKeyEvent;
class QTextCharFormat;
class QTextEdit;

// The attributes a character of the script text carries.
struct TIntFontParams {
    QString face;
    int size = 0;  // points
    TColor color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const TIntFontParams&) const = default;
};

// A stretch of characters over which all attributes are equal; see GetStyleRange().
struct TStyleStretch {
    int start = 0;
    int length = 0;
    TIntFontParams params;

    bool operator==(const TStyleStretch&) const = default;
};

// TRichTextControl
// The operations the editor needs of its rich-text control, over a QTextEdit. Positions and
// lengths count the control's own characters: a line break is one character, in Text() ("\n")
// and in positions alike; the first character is position 0.
// A paragraph that SetText() is given longer than kLongestDisplayParagraph is shown broken into
// several (display_breaks.h): those breaks are no characters of the text, and Backspace or
// Delete next to one acts on the character beyond it.
class TRichTextControl : public QObject {
    Q_OBJECT

public:
    explicit TRichTextControl(QTextEdit* edit);

    QString Text() const;  // line breaks as "\n"
    // Replaces the text and the undo history with it. A huge text goes in in steps with the
    // event loop running in between, so that the window repaints and the window manager gets
    // its answers; the window takes no input meanwhile, and closing it ends the load early.
    void SetText(const QString& text);
    // The same, and each stretch (in text order, none overlapping) gets its attributes as the
    // text goes in: the cost of one pass. Characters no stretch covers get the caret's.
    void SetText(const QString& text, const std::vector<TStyleStretch>& stretches);
    void Clear();  // and the undo history with it
    int TextLength() const;

    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int start);    // collapses the selection to the caret at `start`
    void SetSelLength(int length);  // extends from SelStart
    void SelectAll();               // an empty text keeps its selection

    // With an empty selection at `position`, the attributes text typed there would get;
    // elsewhere those of the character at `position`.
    TIntFontParams GetTextAttributes(int position) const;
    // The attributes of the character at `position` itself, wherever the caret is. A line
    // break carries attributes of its own, like any other character.
    TIntFontParams CharAttributes(int position) const;
    // All attributes to every character of the range; length 0 at the caret sets the
    // attributes for typed text. The selection stays where it was.
    void SetTextAttributes(int start, int length, const TIntFontParams& params);
    // The stretch around `position` over which face, size, colour, bold, italic, underline and
    // strike-out are all equal; length at least 1 on a non-empty text, 0 on an empty one.
    // Asked at the first position of a stretch, it returns that stretch.
    void GetStyleRange(int position, int& start, int& length) const;
    // Every stretch GetStyleRange() finds, in text order, from one walk over the text: the cost
    // grows with the text, not with the text times its stretches.
    std::vector<TStyleStretch> StyleStretches() const;

    // Text typed where there is no text to take its attributes from gets the document's face
    // and size, regular, in the colour `color` gives at that moment: in a text the user emptied
    // (select all and Delete, Backspace, Cut or typing over it, Undo back to nothing) and on a
    // line no attributes were ever given to (the empty line after a loaded text's last break).
    // Attributes chosen for typed text in an empty text (SetTextAttributes) stay.
    void SetPlainTextColor(std::function<TColor()> color);

    void SetBackgroundColor(TColor color);
    void Repaint();
    void SetFocus();

    // Groups many attribute changes into one edit: the text is laid out once, at the end,
    // instead of after every change. Calls nest.
    void BeginEditBlock();
    void EndEditBlock();
    // After a load or New: Undo cannot take back what the program put in.
    void ClearUndoHistory();

signals:
    void OnChange();
    void OnClick();
    void OnKeyPress();  // a key that produces a character, Backspace and Enter included
    void OnKeyUp();     // every key released, arrows included
    // The characters changed by the user, however: typing, paste, drag and drop, cut, Delete,
    // Undo and Redo. Changes of attributes alone, and the program's own changes through this
    // class (SetText, Clear, SetTextAttributes), do not count.
    void OnTextEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TIntFontParams ParamsOf(const QTextCharFormat& format) const;
    void NoteContentsChange(int position, int removed, int added);
    // The document's display breaks, found again after any change.
    const DisplayBreaks& Breaks() const;
    void MarkDisplayBreaks(const DisplayBreaks& breaks);
    void InsertInSteps(QStringView text, const std::vector<int>& breaks,
                       const std::vector<TStyleStretch>& stretches);
    // Backspace or Delete at a display break: the caret steps over it first.
    void StepOverDisplayBreak(const QKeyEvent& key);
    // Text typed next to a display break must not take the format that marks the break.
    void KeepMarkOutOfTypedText();
    // See SetPlainTextColor(): after the user's edit that emptied the text, and before a key
    // types over the whole text or where the caret has no attributes.
    TIntFontParams PlainParams() const;
    bool CaretHasNoAttributes() const;
    void GivePlainAttributesToEmptiedText();
    void GivePlainAttributesBeforeTyping(const QKeyEvent& key);

    // Counts the program's own edits in progress; their changes are no user edits.
    class ProgramEdit;

    QTextEdit* m_edit;
    QObject* m_viewport;
    // The document's characters as last seen: a change that leaves them as they were changed
    // attributes only.
    QString m_seenText;
    int m_programEdits = 0;
    std::function<TColor()> m_plainColor;
    // Display breaks exist only after SetText() put some in; until the next SetText() or
    // Clear(), Undo can bring back those the user deleted.
    bool m_mayHaveBreaks = false;
    mutable bool m_breaksKnown = false;
    mutable DisplayBreaks m_breaks;
};
