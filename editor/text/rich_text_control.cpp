#include "editor/text/rich_text_control.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "editor/widgets/window_input_block.h"
#include "script/qt_color.h"

namespace {

// The format property that marks a block separator as a display break (display_breaks.h). It
// lives on the separator itself, so Undo and Redo bring it back with the separator.
constexpr int kDisplayBreakProperty = QTextFormat::UserProperty + 1;

// Whether the separator before `block` is a display break.
bool FollowsDisplayBreak(const QTextBlock& block) {
    return block.charFormat().hasProperty(kDisplayBreakProperty);
}

// A change of this many characters is read from the document in one piece rather than
// character by character.
constexpr int kLargeChange = 4096;

// SetText() puts a longer text in in steps of about this many characters, each a few tens of
// milliseconds, and lets the event loop run between them.
constexpr int kLoadStep = 1 << 17;

// A piece of one block's characters that share their attributes; a block's line break is a
// piece of its own.
struct StyledSpan {
    int start = 0;
    int length = 0;
    TIntFontParams params;
};

QTextCharFormat FormatOf(const TIntFontParams& params) {
    QTextCharFormat format;
    format.setFontFamilies({params.face});
    format.setFontPointSize(params.size);
    format.setForeground(ToQColor(params.color));
    format.setFontWeight(params.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(params.italic);
    format.setFontUnderline(params.underline);
    format.setFontStrikeOut(params.strikeOut);
    return format;
}

// The block's characters in pieces of equal attributes, its closing line break last. The break
// carries the attributes of the block after it (the format Qt keeps for that block's start).
// A display break is no character and has no piece.
template <class ParamsOfFormat>
std::vector<StyledSpan> SpansOf(const QTextBlock& block, const ParamsOfFormat& paramsOf) {
    std::vector<StyledSpan> spans;
    auto add = [&spans](int start, int length, TIntFontParams params) {
        if (!spans.empty() && spans.back().params == params) {
            spans.back().length += length;
        } else {
            spans.push_back({start, length, std::move(params)});
        }
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            add(fragment.position(), fragment.length(), paramsOf(fragment.charFormat()));
    }
    const QTextBlock next = block.next();
    if (next.isValid() && !FollowsDisplayBreak(next)) {
        add(block.position() + block.length() - 1, 1, paramsOf(next.charFormat()));
    }
    return spans;
}

// Where the stretch of `params` that holds spans[index] begins, looking back across blocks.
template <class ParamsOfFormat>
int StretchBegin(QTextBlock block, std::vector<StyledSpan> spans, std::size_t index,
                 const TIntFontParams& params, const ParamsOfFormat& paramsOf) {
    for (;;) {
        while (index > 0 && spans[index - 1].params == params) --index;
        const int begin = spans[index].start;
        if (index > 0) return begin;
        block = block.previous();
        if (!block.isValid()) return begin;
        spans = SpansOf(block, paramsOf);
        if (spans.empty() || spans.back().params != params) return begin;
        index = spans.size() - 1;
    }
}

// Where that stretch ends (one past its last character), looking on across blocks.
template <class ParamsOfFormat>
int StretchEnd(QTextBlock block, std::vector<StyledSpan> spans, std::size_t index,
               const TIntFontParams& params, const ParamsOfFormat& paramsOf) {
    for (;;) {
        while (index + 1 < spans.size() && spans[index + 1].params == params) ++index;
        const int end = spans[index].start + spans[index].length;
        if (index + 1 < spans.size()) return end;
        block = block.next();
        if (!block.isValid()) return end;
        spans = SpansOf(block, paramsOf);
        if (spans.empty() || spans.front().params != params) return end;
        index = 0;
    }
}

}  // namespace

class TRichTextControl::ProgramEdit {
public:
    explicit ProgramEdit(TRichTextControl& control) : m_control(control) {
        ++m_control.m_programEdits;
    }
    ~ProgramEdit() { --m_control.m_programEdits; }
    ProgramEdit(const ProgramEdit&) = delete;
    ProgramEdit& operator=(const ProgramEdit&) = delete;

private:
    TRichTextControl& m_control;
};

TRichTextControl::TRichTextControl(QTextEdit* edit)
    : QObject(edit), m_edit(edit), m_viewport(edit->viewport()) {
    m_edit->setAcceptRichText(true);
    m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves on to the next control, as the window's tab order promises.
    m_edit->setTabChangesFocus(true);
    // The selection stays visible while a toolbar button or list has the focus.
    QPalette palette = m_edit->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    m_edit->setPalette(palette);

    connect(m_edit, &QTextEdit::textChanged, this,
            &TRichTextControl::GivePlainAttributesToEmptiedText);
    connect(m_edit, &QTextEdit::textChanged, this, &TRichTextControl::OnChange);
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this,
            &TRichTextControl::KeepMarkOutOfTypedText);
    m_seenText = m_edit->document()->toRawText();
    connect(m_edit->document(), &QTextDocument::contentsChange, this,
            &TRichTextControl::NoteContentsChange);
    m_edit->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

// Qt reports every change as characters removed and added at a position, attribute changes
// alike (as many removed as added), and counts the document's closing paragraph separator into
// changes that reach the end; the separator is left out here as in m_seenText.
void TRichTextControl::NoteContentsChange(int position, int removed, int added) {
    m_breaksKnown = false;
    const QTextDocument* document = m_edit->document();
    const int oldLength = static_cast<int>(m_seenText.size());
    const int newLength = document->characterCount() - 1;
    position = std::clamp(position, 0, oldLength);
    const int removedHere = std::clamp(removed, 0, oldLength - position);
    const int addedHere = std::clamp(added, 0, std::max(newLength - position, 0));

    bool changed = false;
    if (oldLength - removedHere + addedHere != newLength) {
        // A report that does not add up: compare the whole text.
        const QString text = document->toRawText();
        changed = text != m_seenText;
        m_seenText = text;
    } else {
        QString inserted(addedHere, Qt::Uninitialized);
        if (addedHere >= kLargeChange) {
            inserted = document->toRawText().mid(position, addedHere);
        } else {
            for (int i = 0; i < addedHere; ++i) inserted[i] = document->characterAt(position + i);
        }
        changed = QStringView(m_seenText).mid(position, removedHere) != inserted;
        if (changed) m_seenText.replace(position, removedHere, inserted);
    }
    if (changed && m_programEdits == 0) emit OnTextEdit();
}

const DisplayBreaks& TRichTextControl::Breaks() const {
    if (!m_breaksKnown) {
        std::vector<int> separators;
        if (m_mayHaveBreaks) {
            for (QTextBlock block = m_edit->document()->begin().next(); block.isValid();
                 block = block.next()) {
                if (FollowsDisplayBreak(block)) separators.push_back(block.position() - 1);
            }
        }
        m_breaks = DisplayBreaks(std::move(separators));
        m_breaksKnown = true;
    }
    return m_breaks;
}

QString TRichTextControl::Text() const {
    // The document holds a line break as one separator character (paragraph, line or frame
    // boundary); each becomes "\n" so that text and positions count alike. Unlike
    // toPlainText(), no-break spaces stay what they are. Display breaks are left out.
    QString text = m_edit->document()->toRawText();
    if (const std::vector<int>& breaks = Breaks().Separators(); !breaks.empty()) {
        QString shown = std::move(text);
        text = QString();
        text.reserve(shown.size() - static_cast<qsizetype>(breaks.size()));
        int from = 0;
        for (const int separator : breaks) {
            text.append(QStringView(shown).mid(from, separator - from));
            from = separator + 1;
        }
        text.append(QStringView(shown).mid(from));
    }
    for (QChar& c : text) {
        switch (c.unicode()) {
            case QChar::ParagraphSeparator:
            case QChar::LineSeparator:
            case 0xFDD0:  // beginning of a frame
            case 0xFDD1:  // end of a frame
                c = u'\n';
                break;
            default:
                break;
        }
    }
    return text;
}

void TRichTextControl::SetText(const QString& text) {
    SetText(text, {});
}

void TRichTextControl::SetText(const QString& text, const std::vector<TStyleStretch>& stretches) {
    const ProgramEdit programEdit(*this);
    const std::vector<int> breaks = DisplayBreaksFor(text);
    m_mayHaveBreaks = !breaks.empty();
    // Marking the breaks is no step the user could undo.
    QTextDocument* document = m_edit->document();
    document->setUndoRedoEnabled(false);
    // QTextEdit gives the new text the attributes of the caret.
    if (text.size() > kLoadStep) {
        InsertInSteps(text, breaks, stretches);
    } else if (breaks.empty()) {
        m_edit->setPlainText(text);
    } else {
        QString shown;
        shown.reserve(text.size() + static_cast<qsizetype>(breaks.size()));
        int from = 0;
        for (const int at : breaks) {
            shown.append(QStringView(text).mid(from, at - from));
            shown.append(u'\n');
            from = at;
        }
        shown.append(QStringView(text).mid(from));
        m_edit->setPlainText(shown);
        MarkDisplayBreaks(DisplayBreaks::FromTextBreaks(breaks));
    }
    if (text.size() <= kLoadStep && !stretches.empty()) {
        BeginEditBlock();
        for (const TStyleStretch& stretch : stretches)
            SetTextAttributes(stretch.start, stretch.length, stretch.params);
        EndEditBlock();
    }
    document->setUndoRedoEnabled(true);
}

// The pieces end at display breaks, at the ends of stretches or after kLoadStep characters
// (never inside a surrogate pair); a display break goes in as a separator in the marking
// format. The pieces of one step are one edit: the document's users hear of it once per step.
void TRichTextControl::InsertInSteps(QStringView text, const std::vector<int>& breaks,
                                     const std::vector<TStyleStretch>& stretches) {
    QTextCharFormat plain = m_edit->textCursor().charFormat();
    plain.clearProperty(kDisplayBreakProperty);
    m_edit->setPlainText(QString());
    QTextCharFormat mark = plain;
    mark.setProperty(kDisplayBreakProperty, true);
    QTextCursor cursor(m_edit->document());
    auto stretch = stretches.begin();
    const bool shown = m_edit->isVisible();
    const QPointer<WindowInputBlock> inputBlock = new WindowInputBlock(m_edit->window());
    auto nextBreak = breaks.begin();
    int from = 0;
    int sinceEvents = 0;
    const int length = static_cast<int>(text.size());
    cursor.beginEditBlock();
    while (from < length) {
        int to = std::min(length, from + kLoadStep);
        if (to < length && text[to - 1].isHighSurrogate()) --to;
        while (stretch != stretches.end() && stretch->start + stretch->length <= from) ++stretch;
        const bool styled = stretch != stretches.end() && stretch->start <= from;
        if (stretch != stretches.end())
            to = std::min(to, styled ? stretch->start + stretch->length : stretch->start);
        const bool atBreak = nextBreak != breaks.end() && *nextBreak <= to;
        if (atBreak) to = *nextBreak++;
        cursor.insertText(text.mid(from, to - from).toString(),
                          styled ? FormatOf(stretch->params) : plain);
        if (atBreak) cursor.insertBlock(cursor.blockFormat(), mark);
        sinceEvents += to - from;
        from = to;
        if (sinceEvents >= kLoadStep) {
            sinceEvents = 0;
            cursor.endEditBlock();
            QCoreApplication::processEvents();
            cursor.beginEditBlock();
            if (shown && !m_edit->isVisible()) break;
        }
    }
    cursor.endEditBlock();
    delete inputBlock.data();
}

void TRichTextControl::MarkDisplayBreaks(const DisplayBreaks& breaks) {
    QTextCharFormat mark;
    mark.setProperty(kDisplayBreakProperty, true);
    QTextCursor cursor(m_edit->document());
    cursor.beginEditBlock();
    for (const int separator : breaks.Separators()) {
        cursor.setPosition(separator);
        cursor.setPosition(separator + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mark);
    }
    cursor.endEditBlock();
}

void TRichTextControl::KeepMarkOutOfTypedText() {
    const QTextCursor caret = m_edit->textCursor();
    QTextCharFormat format = caret.charFormat();
    if (caret.hasSelection() || !format.hasProperty(kDisplayBreakProperty)) return;
    format.clearProperty(kDisplayBreakProperty);
    m_edit->setCurrentCharFormat(format);
}

void TRichTextControl::SetPlainTextColor(std::function<TColor()> color) {
    m_plainColor = std::move(color);
}

TIntFontParams TRichTextControl::PlainParams() const {
    TIntFontParams params = ParamsOf(QTextCharFormat());
    if (m_plainColor) params.color = m_plainColor();
    return params;
}

// Qt gives a caret no foreground of its own where no text lent it one; every attribute this
// control sets has one.
bool TRichTextControl::CaretHasNoAttributes() const {
    return m_edit->currentCharFormat().foreground().style() == Qt::NoBrush;
}

void TRichTextControl::GivePlainAttributesToEmptiedText() {
    if (m_programEdits > 0 || !m_plainColor || !m_edit->document()->isEmpty()) return;
    m_edit->setCurrentCharFormat(FormatOf(PlainParams()));
}

// Typing over the whole text starts an empty one: Qt would give the typed text the attributes
// of the first character replaced.
void TRichTextControl::GivePlainAttributesBeforeTyping(const QKeyEvent& key) {
    if (!m_plainColor) return;
    const bool lineBreak = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!lineBreak && (key.text().isEmpty() || !key.text().front().isPrint())) return;
    QTextCursor caret = m_edit->textCursor();
    if (caret.hasSelection() && caret.selectionStart() == 0 &&
        caret.selectionEnd() == m_edit->document()->characterCount() - 1) {
        caret.removeSelectedText();
        m_edit->setTextCursor(caret);
        GivePlainAttributesToEmptiedText();
    } else if (!caret.hasSelection() && CaretHasNoAttributes()) {
        m_edit->setCurrentCharFormat(FormatOf(PlainParams()));
    }
}

void TRichTextControl::StepOverDisplayBreak(const QKeyEvent& key) {
    const bool backspace = key.key() == Qt::Key_Backspace;
    if (!backspace && key.key() != Qt::Key_Delete) return;
    QTextCursor caret = m_edit->textCursor();
    if (caret.hasSelection() || !m_mayHaveBreaks) return;
    const int separator = backspace ? caret.position() - 1 : caret.position();
    if (!Breaks().IsSeparator(separator)) return;
    caret.setPosition(backspace ? separator : separator + 1);
    m_edit->setTextCursor(caret);
}

void TRichTextControl::Clear() {
    // Text typed after clearing keeps the attributes it would have had before, so the
    // editor's colour preview survives an emptied text.
    const ProgramEdit programEdit(*this);
    QTextCharFormat caretFormat = m_edit->textCursor().charFormat();
    caretFormat.clearProperty(kDisplayBreakProperty);
    m_edit->clear();
    m_mayHaveBreaks = false;
    m_edit->setCurrentCharFormat(caretFormat);
    ClearUndoHistory();
}

int TRichTextControl::TextLength() const {
    return m_edit->document()->characterCount() - 1 - Breaks().Count();
}

int TRichTextControl::SelStart() const {
    return Breaks().ToText(m_edit->textCursor().selectionStart());
}

int TRichTextControl::SelLength() const {
    const QTextCursor cursor = m_edit->textCursor();
    return Breaks().ToText(cursor.selectionEnd()) - Breaks().ToText(cursor.selectionStart());
}

void TRichTextControl::SetSelStart(int start) {
    start = std::clamp(start, 0, TextLength());
    QTextCursor cursor = m_edit->textCursor();
    // Re-placing the caret where it already is would drop attributes chosen for typed text.
    if (!cursor.hasSelection() && Breaks().ToText(cursor.position()) == start) return;
    cursor.setPosition(Breaks().CaretToDocument(start));
    m_edit->setTextCursor(cursor);
}

void TRichTextControl::SetSelLength(int length) {
    const int start = SelStart();
    // In 64 bits: a length near INT_MAX past the start must not wrap.
    const int end =
        int(std::clamp<int64_t>(int64_t{start} + std::max(length, 0), start, TextLength()));
    if (SelLength() == end - start) return;
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(Breaks().CaretToDocument(start));
    cursor.setPosition(Breaks().CaretToDocument(end), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

void TRichTextControl::SelectAll() {
    if (TextLength() > 0) m_edit->selectAll();
}

TIntFontParams TRichTextControl::GetTextAttributes(int position) const {
    const QTextCursor caret = m_edit->textCursor();
    if (!caret.hasSelection() && Breaks().ToText(caret.position()) == position) {
        return m_plainColor && CaretHasNoAttributes() ? PlainParams()
                                                      : ParamsOf(caret.charFormat());
    }
    return CharAttributes(position);
}

TIntFontParams TRichTextControl::CharAttributes(int position) const {
    const QTextDocument* document = m_edit->document();
    position = Breaks().CharacterToDocument(std::clamp(position, 0, std::max(TextLength() - 1, 0)));
    const QTextBlock block = document->findBlock(position);
    const int offset = position - block.position();
    if (offset >= block.length() - 1) {
        // The line break closing a block carries the attributes of the block after it.
        const QTextBlock next = block.next();
        return ParamsOf(next.isValid() ? next.charFormat() : block.charFormat());
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.position() + fragment.length() > position) {
            return ParamsOf(fragment.charFormat());
        }
    }
    return ParamsOf(block.charFormat());
}

void TRichTextControl::GetStyleRange(int position, int& start, int& length) const {
    const int textLength = TextLength();
    if (textLength == 0) {
        start = 0;
        length = 0;
        return;
    }
    position = Breaks().CharacterToDocument(std::clamp(position, 0, textLength - 1));
    const auto paramsOf = [this](const QTextCharFormat& format) { return ParamsOf(format); };
    const QTextBlock block = m_edit->document()->findBlock(position);
    const std::vector<StyledSpan> spans = SpansOf(block, paramsOf);
    if (spans.empty()) {
        // The emptied remainder of a display-broken paragraph: the character is the next one.
        start = Breaks().ToText(position);
        length = 1;
        return;
    }
    std::size_t index = 0;
    while (index + 1 < spans.size() && spans[index].start + spans[index].length <= position) {
        ++index;
    }
    const TIntFontParams& params = spans[index].params;
    const int begin = StretchBegin(block, spans, index, params, paramsOf);
    start = Breaks().ToText(begin);
    length = Breaks().ToText(StretchEnd(block, spans, index, params, paramsOf)) - start;
}

std::vector<TStyleStretch> TRichTextControl::StyleStretches() const {
    const auto paramsOf = [this](const QTextCharFormat& format) { return ParamsOf(format); };
    std::vector<TStyleStretch> stretches;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next()) {
        for (StyledSpan& span : SpansOf(block, paramsOf)) {
            if (!stretches.empty() && stretches.back().params == span.params) {
                stretches.back().length += span.length;
            } else {
                stretches.push_back(
                    {Breaks().ToText(span.start), span.length, std::move(span.params)});
            }
        }
    }
    return stretches;
}

TIntFontParams TRichTextControl::ParamsOf(const QTextCharFormat& format) const {
    const QFont font = format.font().resolve(m_edit->document()->defaultFont());
    TIntFontParams params;
    params.face = font.family();
    params.size = font.pointSize() > 0 ? font.pointSize()
                                       : qRound(font.pixelSize() * 72.0 / m_edit->logicalDpiY());
    const QColor color = format.foreground().style() == Qt::NoBrush
                             ? m_edit->palette().color(QPalette::Text)
                             : format.foreground().color();
    params.color = ToTColor(color);
    params.bold = font.bold();
    params.italic = font.italic();
    params.underline = font.underline();
    params.strikeOut = font.strikeOut();
    return params;
}

void TRichTextControl::SetTextAttributes(int start, int length, const TIntFontParams& params) {
    const ProgramEdit programEdit(*this);
    const QTextCharFormat format = FormatOf(params);
    if (length <= 0) {
        const QTextCursor caret = m_edit->textCursor();
        if (!caret.hasSelection() && Breaks().ToText(caret.position()) == start)
            m_edit->setCurrentCharFormat(format);
        return;
    }
    // The display breaks keep the format that marks them: the range is formatted in the pieces
    // between them.
    const DisplayBreaks breaks = Breaks();
    const int textLength = TextLength();
    int from = breaks.CharacterToDocument(std::clamp(start, 0, textLength));
    const int to = breaks.CaretToDocument(std::clamp(start + length, 0, textLength));
    const std::vector<int>& separators = breaks.Separators();
    auto separator = std::lower_bound(separators.begin(), separators.end(), from);
    QTextCursor range(m_edit->document());
    range.beginEditBlock();
    while (from < to) {
        const bool broken = separator != separators.end() && *separator < to;
        const int pieceEnd = broken ? *separator : to;
        range.setPosition(from);
        range.setPosition(pieceEnd, QTextCursor::KeepAnchor);
        if (range.hasSelection()) range.setCharFormat(format);
        from = pieceEnd + 1;
        if (broken) ++separator;
    }
    range.endEditBlock();
}

void TRichTextControl::SetBackgroundColor(TColor color) {
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, ToQColor(color));
    m_edit->setPalette(palette);
}

void TRichTextControl::Repaint() {
    m_edit->viewport()->update();
}

void TRichTextControl::BeginEditBlock() {
    QTextCursor(m_edit->document()).beginEditBlock();
}

void TRichTextControl::EndEditBlock() {
    // The changes of the block are reported now, when it ends.
    const ProgramEdit programEdit(*this);
    QTextCursor(m_edit->document()).endEditBlock();
}

void TRichTextControl::ClearUndoHistory() {
    m_edit->document()->clearUndoRedoStacks();
}

void TRichTextControl::SetFocus() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Only the event type and the pointers are looked at: while the text edit is being destroyed,
// events still arrive here and the edit may no longer be asked for anything.
bool TRichTextControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        StepOverDisplayBreak(*key);
        GivePlainAttributesBeforeTyping(*key);
        // Delete edits the text but types no character.
        if (!key->text().isEmpty() && key->key() != Qt::Key_Delete) emit OnKeyPress();
    } else if (watched == m_edit && event->type() == QEvent::KeyRelease) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) emit OnKeyUp();
    } else if (watched == m_viewport && event->type() == QEvent::MouseButtonRelease) {
        emit OnClick();
    }
    return QObject::eventFilter(watched, event);
}
