/*
 * Tests TRichTextControl, which works on a QTextEdit through character positions, style stretches,
 * a selection and its own signals. Each test uses the fixture, which builds the control over its
 * own QTextEdit, so a test can call the control's methods or drive the editor with keys, mouse,
 * clipboard and undo, and then compare the two views. Positions are indexes into Text(): a line
 * break counts as one character, and a character outside the BMP counts as two UTF-16 units.
 * Document positions differ from them only where a long paragraph is split into display pieces.
 * Most tests first repaint the whole text with Format() so that every character carries explicit
 * attributes before some stretches are marked.
 */
#include "editor/text/rich_text_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A paragraph of `length` characters: words, or one letter over and over without a blank.
QString LongParagraph(int length, bool blanks) {
    QString paragraph;
    while (paragraph.size() < length) paragraph += blanks ? QString("word ") : QString("w");
    // Appends whole words or letters until the string is at least `length` long, then cuts it to
    // exactly `length`; for example, length 7 with blanks gives "word wo".
    paragraph.truncate(length);
    return paragraph;
}

// Each test gets a fresh editor and control, so no state carries over from one test to the next.
class RichTextControlTest : public testing::Test {
protected:
    // m_control is built over m_edit, which is declared first and so is constructed first; if the
    // two members were swapped, the control would receive an editor that is not yet constructed.
    RichTextControlTest() : m_control(&m_edit) {}

    // Takes face and size from character 0, so that only the colour and the four styles differ
    // from the text around it; two Plain() calls with the same colour therefore compare equal.
    TIntFontParams Plain(TColor color) const {
        TIntFontParams params = m_control.CharAttributes(0);
        params.color = color;
        params.bold = params.italic = params.underline = params.strikeOut = false;
        return params;
    }

    // Sets one range to plain attributes of one colour, with bold optional, in a single
    // SetTextAttributes() call.
    void Format(int start, int length, TColor color, bool bold = false) {
        TIntFontParams params = Plain(color);
        params.bold = bold;
        m_control.SetTextAttributes(start, length, params);
    }

    // The -1 starting values make it visible in a comparison when GetStyleRange() leaves either
    // output untouched.
    std::pair<int, int> StyleRange(int position) const {
        int start = -1;
        int length = -1;
        m_control.GetStyleRange(position, start, length);
        return {start, length};
    }

    QTextEdit m_edit;
    TRichTextControl m_control;
};

TEST_F(RichTextControlTest, PositionsCountLineBreaksAndUtf16UnitsLikeTheText) {
    // The text mixes two-unit UTF-8 letters, an emoji, an empty line and a final line without a
    // break.
    const QString text = QString::fromUtf8("Grüße\nzwei 😀 Zeilen\n\nEnde");
    m_control.SetText(text);
    EXPECT_EQ(m_control.Text(), text);
    EXPECT_EQ(m_control.TextLength(), text.size());

    // The word after the emoji, found by its position in Text(), is the one formatted.
    const int zeilen = text.indexOf("Zeilen");
    Format(zeilen, 6, 0x0000FF, true);
    EXPECT_EQ(StyleRange(zeilen), std::make_pair(zeilen, 6));
    EXPECT_NE(m_control.CharAttributes(zeilen - 1).color, 0x0000FF);
    EXPECT_TRUE(m_control.CharAttributes(zeilen + 5).bold);
    EXPECT_FALSE(m_control.CharAttributes(zeilen + 6).bold);
}

TEST_F(RichTextControlTest, StyleRangeCoversEachCharacterOnceWithLineBreaksAsCharacters) {
    // "ab\ncd\nef": "b\nc" red (the break inside), "e" blue, the second break stays plain.
    m_control.SetText("ab\ncd\nef");
    // Positions are a0 b1 \n2 c3 d4 \n5 e6 f7. After the three formats the stretches are "a",
    // "b\nc", "d\n", "e" and "f".
    Format(0, 8, 0xFFFFFF);
    Format(1, 3, 0x0000FF);
    Format(6, 1, 0xFF0000);
    struct Case {
        int position;
        int start;
        int length;
    } cases[] = {{0, 0, 1}, {1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 4, 2},
                 {5, 4, 2}, {6, 6, 1}, {7, 7, 1}, {99, 7, 1}};
    // Positions 1 to 3 all report the same stretch, the break at 2 included. Position 99 lies past
    // the end and is answered with the last stretch, "f" at 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(StyleRange(c.position), std::make_pair(c.start, c.length));
    }
    EXPECT_EQ(m_control.CharAttributes(2).color, 0x0000FF);  // the break inside the red stretch
    EXPECT_EQ(m_control.CharAttributes(5).color, 0xFFFFFF);  // the break after "d"
}

TEST_F(RichTextControlTest, OneStyleThroughoutIsOneStretchAcrossParagraphs) {
    // The text is 15 characters long, and the trailing break at 14 belongs to the one stretch,
    // just as the empty paragraph at 4 does.
    m_control.SetText("one\n\ntwo\nthree\n");
    Format(0, m_control.TextLength(), 0x00FF00, true);
    EXPECT_EQ(StyleRange(0), std::make_pair(0, m_control.TextLength()));
    EXPECT_EQ(StyleRange(m_control.TextLength() - 1), std::make_pair(0, m_control.TextLength()));
}

TEST_F(RichTextControlTest, EveryAttributeEndsAStretch) {
    using Change = void (*)(TIntFontParams&);
    const std::vector<std::pair<const char*, Change>> changes = {
        {"face", [](TIntFontParams& p) { p.face = "DejaVu Serif"; }},
        {"size", [](TIntFontParams& p) { p.size += 7; }},
        {"colour", [](TIntFontParams& p) { p.color = 0x808080; }},
        {"bold", [](TIntFontParams& p) { p.bold = true; }},
        {"italic", [](TIntFontParams& p) { p.italic = true; }},
        {"underline", [](TIntFontParams& p) { p.underline = true; }},
        {"strike-out", [](TIntFontParams& p) { p.strikeOut = true; }}};
    // The text is set and whitened again on each pass, so each attribute change is tested against
    // an otherwise uniform text.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        m_control.SetText("aaabbbccc");
        Format(0, 9, 0xFFFFFF);
        TIntFontParams changed = Plain(0xFFFFFF);
        change(changed);
        m_control.SetTextAttributes(3, 3, changed);
        // Reading back equals the value that was set, so fields such as the size increased by 7
        // come back as written.
        EXPECT_EQ(m_control.CharAttributes(4), changed);
        EXPECT_EQ(StyleRange(0), std::make_pair(0, 3));
        EXPECT_EQ(StyleRange(3), std::make_pair(3, 3));
        EXPECT_EQ(StyleRange(6), std::make_pair(6, 3));
    }
}

// The stretches of one walk are those GetStyleRange() finds going from each stretch to the next.
TEST_F(RichTextControlTest, StyleStretchesAreTheStyleRangesInTextOrder) {
    struct Case {
        // Each case lists the text and the formats laid over a white base; the empty text case
        // checks that no stretch is produced at all.
        const char* name;
        QString text;
        std::vector<std::tuple<int, int, TColor, bool>> formats;  // start, length, colour, bold
    } cases[] = {
        {"one style", "one\n\ntwo", {}},
        {"breaks inside and between stretches",
         "ab\ncd\nef",
         {{1, 3, 0x0000FF, false}, {6, 1, 0xFF0000, false}}},
        {"many stretches in one paragraph",
         "abcdefghij",
         {{1, 1, 0x0000FF, false},
          {2, 1, 0x0000FF, true},
          {3, 2, 0x00FF00, false},
          {7, 3, 0x0000FF, false}}},
        {"a stretch over several paragraphs", "a\nb\nc\nd", {{1, 5, 0x00FFFF, true}}},
        {"empty paragraphs at both ends", "\n\nmiddle\n\n", {{2, 3, 0x0000FF, false}}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_control.SetText(c.text);
        // The whole text is whitened first so that character 0 and every character not named in
        // the formats share one style.
        Format(0, c.text.size(), 0xFFFFFF);
        for (const auto& [start, length, color, bold] : c.formats)
            Format(start, length, color, bold);

        std::vector<std::tuple<int, int, TIntFontParams>> expected;
        // This walk depends on every stretch of a non-empty text having a positive length; a
        // stretch of length 0 would leave the position unchanged and the loop would never end.
        for (int position = 0; position < m_control.TextLength();) {
            const auto [start, length] = StyleRange(position);
            expected.emplace_back(start, length, m_control.CharAttributes(start));
            position = start + length;
        }
        std::vector<std::tuple<int, int, TIntFontParams>> walked;
        for (const TStyleStretch& stretch : m_control.StyleStretches())
            walked.emplace_back(stretch.start, stretch.length, stretch.params);
        EXPECT_EQ(walked, expected);
        // For empty text the walk yields nothing, even though StyleRange(0) on empty text reports
        // (0, 0), as a later test shows.
        EXPECT_EQ(walked.size(), c.text.isEmpty() ? 0u : std::max<std::size_t>(expected.size(), 1));
    }
}

// Any change of the characters counts as the user's edit, however it was made; changes of
// attributes alone and the program's own changes do not.
TEST_F(RichTextControlTest, TextEditFiresForEveryChangeOfTheCharactersOnly) {
    // Each case pairs an action with whether it must fire OnTextEdit: user actions that change
    // characters do, while attribute-only changes and calls made by the program do not.
    struct Case {
        const char* name;
        std::function<void(QTextEdit&, TRichTextControl&)> act;
        bool edit;
    } cases[] = {
        {"paste", [](QTextEdit& e, TRichTextControl&) { e.paste(); }, true},
        {"cut", [](QTextEdit& e, TRichTextControl&) { e.cut(); }, true},
        {"Delete", [](QTextEdit& e, TRichTextControl&) { QTest::keyClick(&e, Qt::Key_Delete); },
         true},
        {"drop",
         [](QTextEdit& e, TRichTextControl&) {
             // The drag-enter event is sent before the drop, so the viewport sees a drag come in
             // before it is asked to accept the drop.
             QMimeData data;
             data.setText("dropped");
             QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(e.viewport(), &enter);
             QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e.viewport(), &drop);
         },
         true},
        {"paste of the same characters over the selection",
         [](QTextEdit& e, TRichTextControl&) {
             // The selection is "cd" (start 2, length 2 of "abcdef"), so pasting "cd" over it
             // leaves the characters as they were; the signal follows a change of characters, not
             // the paste itself.
             QApplication::clipboard()->setText("cd");
             e.paste();
         },
         false},
        {"undo of a format change",
         [](QTextEdit& e, TRichTextControl&) {
             // The bold format is merged onto the selection and then undone, so only attributes
             // change, in both directions.
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             e.textCursor().mergeCharFormat(bold);
             e.undo();
         },
         false},
        {"attributes set by the program",
         [](QTextEdit&, TRichTextControl& c) {
             TIntFontParams params = c.CharAttributes(0);
             params.color = 0x0000FF;
             c.SetTextAttributes(0, 4, params);
         },
         false},
        {"text set by the program", [](QTextEdit&, TRichTextControl& c) { c.SetText("new"); },
         false},
        {"cleared by the program", [](QTextEdit&, TRichTextControl& c) { c.Clear(); }, false},
    };
    // Each case starts from the same text, the same selection "cd" and the clipboard holding
    // "pasted", so cut, paste and Delete all act on known characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_control.SetText("abcdef");
        m_control.SetSelStart(2);
        m_control.SetSelLength(2);
        QApplication::clipboard()->setText("pasted");
        // The spy is created after the setup, so SetText() and the selection calls above are not
        // counted.
        QSignalSpy edits(&m_control, &TRichTextControl::OnTextEdit);
        c.act(m_edit, m_control);
        EXPECT_EQ(edits.size() > 0, c.edit) << m_control.Text().toStdString();
    }
}

TEST_F(RichTextControlTest, UndoAndRedoOfTypingAreEditsToo) {
    m_control.SetText("abc");
    m_control.SetSelStart(3);
    QTest::keyClicks(&m_edit, "de");
    // The spy is created after the typing, so only the undo and the redo are counted. A single
    // undo removes both typed letters.
    QSignalSpy edits(&m_control, &TRichTextControl::OnTextEdit);
    m_edit.undo();
    EXPECT_EQ(m_control.Text(), "abc");
    EXPECT_EQ(edits.size(), 1);
    m_edit.redo();
    EXPECT_EQ(m_control.Text(), "abcde");
    EXPECT_EQ(edits.size(), 2);
}

TEST_F(RichTextControlTest, EmptyTextHasNoStretchAndKeepsItsSelectionOnSelectAll) {
    // For empty text the stretch at 0 is (0, 0), and SelectAll() leaves the selection at start 0
    // with length 0.
    m_control.SetText("");
    EXPECT_EQ(StyleRange(0), std::make_pair(0, 0));
    m_control.SelectAll();
    EXPECT_EQ(m_control.SelStart(), 0);
    EXPECT_EQ(m_control.SelLength(), 0);
}

TEST_F(RichTextControlTest, SelectionIsSetStartFirstThenLengthAndSurvivesFormatting) {
    m_control.SetText("0123456789");
    m_control.SetSelStart(3);
    m_control.SetSelLength(4);
    Format(0, 10, 0x00FFFF, true);
    EXPECT_EQ(m_control.SelStart(), 3);
    EXPECT_EQ(m_control.SelLength(), 4);

    // Setting the start drops the length to 0, so the length must be set after the start.
    m_control.SetSelStart(8);
    EXPECT_EQ(m_control.SelLength(), 0);
    // The length is clipped to the characters left after the start: 10 − 8 = 2.
    m_control.SetSelLength(50);
    EXPECT_EQ(m_control.SelLength(), 2);
    m_control.SelectAll();
    EXPECT_EQ(std::make_pair(m_control.SelStart(), m_control.SelLength()), std::make_pair(0, 10));
}

TEST_F(RichTextControlTest, LengthZeroAtTheCaretSetsWhatTypedTextGets) {
    m_control.SetText("abc");
    Format(0, 3, 0xFFFFFF);
    m_control.SetSelStart(3);
    TIntFontParams typed = Plain(0x0000FF);
    typed.italic = true;
    // A length of 0 at the caret changes no character: "c" keeps its white colour, and only the
    // attributes that typed text will get are set.
    m_control.SetTextAttributes(3, 0, typed);

    EXPECT_EQ(m_control.GetTextAttributes(3), typed);
    EXPECT_EQ(m_control.CharAttributes(2).color, 0xFFFFFF);
    m_edit.setFocus();
    // The typed "d" takes the italic blue attributes set at the caret.
    QTest::keyClicks(&m_edit, "d");
    EXPECT_EQ(m_control.Text(), "abcd");
    EXPECT_EQ(m_control.CharAttributes(3), typed);
    // The typed "d" does not join the white stretch, so the stretch at 0 still ends after "c".
    EXPECT_EQ(StyleRange(0), std::make_pair(0, 3));
}

TEST_F(RichTextControlTest, GetTextAttributesReadsTheCharacterWhenSelected) {
    m_control.SetText("ab");
    Format(0, 1, 0x0000FF);
    Format(1, 1, 0x00FF00);
    m_control.SetSelStart(1);
    // Caret after "a": typed text would continue "a".
    EXPECT_EQ(m_control.GetTextAttributes(1).color, 0x0000FF);
    // With a selection of length 1, the attributes are those of the selected character "b", not of
    // the character before the caret.
    m_control.SetSelLength(1);
    EXPECT_EQ(m_control.GetTextAttributes(1).color, 0x00FF00);
}

TEST_F(RichTextControlTest, ClearKeepsTheAttributesForTypedText) {
    // After Clear() the text is empty, but typing at 0 would still get the green bold attributes
    // of the cleared text.
    m_control.SetText("abc");
    Format(0, 3, 0x00FF00, true);
    m_control.SetSelStart(3);
    m_control.Clear();
    EXPECT_EQ(m_control.TextLength(), 0);
    EXPECT_EQ(m_control.GetTextAttributes(0).color, 0x00FF00);
    EXPECT_TRUE(m_control.GetTextAttributes(0).bold);
}

TEST_F(RichTextControlTest, BackgroundColourIsTheBaseOfTheWholeControl) {
    m_control.SetBackgroundColor(0xFFCC66);
    // TColor keeps red in its low byte: 0xFFCC66 becomes red 0x66 = 102, green 0xCC = 204, blue
    // 0xFF = 255.
    EXPECT_EQ(m_edit.palette().color(QPalette::Base), QColor(102, 204, 255));
}

TEST_F(RichTextControlTest, KeyPressFiresForCharacterKeysAndKeyUpForEveryKey) {
    m_control.SetText("abc");
    m_edit.setFocus();
    QSignalSpy press(&m_control, &TRichTextControl::OnKeyPress);
    QSignalSpy up(&m_control, &TRichTextControl::OnKeyUp);
    struct Case {
        Qt::Key key;
        bool pressed;
    } cases[] = {{Qt::Key_A, true},     {Qt::Key_Backspace, true}, {Qt::Key_Return, true},
                 {Qt::Key_Left, false}, {Qt::Key_Delete, false},   {Qt::Key_Shift, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        press.clear();
        up.clear();
        // Events are sent directly, so each key carries the text a keyboard would give it.
        // Backspace and Return fire OnKeyPress; Delete fires none even though it carries "\x7f";
        // every key fires OnKeyUp once.
        const QString text = c.key == Qt::Key_A           ? "a"
                             : c.key == Qt::Key_Backspace ? "\b"
                             : c.key == Qt::Key_Return    ? "\r"
                             : c.key == Qt::Key_Delete    ? "\x7f"
                                                          : "";
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, text);
        QApplication::sendEvent(&m_edit, &down);
        QApplication::sendEvent(&m_edit, &release);
        EXPECT_EQ(press.size(), c.pressed ? 1 : 0);
        EXPECT_EQ(up.size(), 1);
    }
}

TEST_F(RichTextControlTest, ChangeAndClickEvents) {
    QSignalSpy change(&m_control, &TRichTextControl::OnChange);
    QSignalSpy click(&m_control, &TRichTextControl::OnClick);
    m_control.SetText("text");
    EXPECT_GE(change.size(), 1);
    // The editor is given a size so that the click at (5, 5) lands inside the viewport.
    m_edit.resize(200, 100);
    QTest::mouseClick(m_edit.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(click.size(), 1);
}

// A paragraph too long to be laid out at once is shown in pieces, but its text, its length, the
// positions of the selection and of the stretches are those of the one paragraph.
TEST_F(RichTextControlTest, LongParagraphShownInPiecesKeepsItsTextAndPositions) {
    for (const bool blanks : {true, false}) {
        SCOPED_TRACE(blanks ? "words" : "no blank");
        const QString text =
            "Title\n" + LongParagraph(3 * kLongestDisplayParagraph + 123, blanks) + "\n\nEnd";
        // The text holds "Title\n", a paragraph of 3K + 123 characters (K being
        // kLongestDisplayParagraph), an empty paragraph and "End".
        const int size = static_cast<int>(text.size());
        m_control.SetText(text);
        // At least 7 blocks are expected: "Title", at least four pieces of at most K characters
        // for the long paragraph, the empty paragraph and "End".
        EXPECT_GE(m_edit.document()->blockCount(), 7);
        for (QTextBlock block = m_edit.document()->begin(); block.isValid(); block = block.next())
            EXPECT_LE(block.length() - 1, kLongestDisplayParagraph);
        EXPECT_EQ(m_control.Text(), text);
        EXPECT_EQ(m_control.TextLength(), size);

        // A bold blue stretch over two display breaks.
        const int start = 6 + kLongestDisplayParagraph - 10;
        const int length = 2 * kLongestDisplayParagraph;
        Format(0, size, 0xFFFFFF);
        Format(start, length, 0x0000FF, true);
        EXPECT_EQ(StyleRange(0), std::make_pair(0, start));
        EXPECT_EQ(StyleRange(start + length / 2), std::make_pair(start, length));
        EXPECT_EQ(StyleRange(start + length),
                  std::make_pair(start + length, size - start - length));
        std::vector<std::pair<int, int>> stretches;
        for (const TStyleStretch& stretch : m_control.StyleStretches())
            stretches.emplace_back(stretch.start, stretch.length);
        EXPECT_THAT(stretches,
                    testing::ElementsAre(std::make_pair(0, start), std::make_pair(start, length),
                                         std::make_pair(start + length, size - start - length)));
        EXPECT_FALSE(m_control.CharAttributes(start - 1).bold);
        EXPECT_TRUE(m_control.CharAttributes(start).bold);
        EXPECT_TRUE(m_control.CharAttributes(start + length - 1).bold);
        EXPECT_FALSE(m_control.CharAttributes(start + length).bold);

        m_control.SetSelStart(start);
        m_control.SetSelLength(length);
        EXPECT_EQ(m_control.SelStart(), start);
        EXPECT_EQ(m_control.SelLength(), length);
        // selectedText() marks each block separator as a paragraph separator. Here the only
        // separators in the selection are display breaks, which are not in Text(), so removing
        // them must give the same characters.
        EXPECT_EQ(m_edit.textCursor().selectedText().remove(QChar::ParagraphSeparator),
                  text.mid(start, length));
    }
}

// The breaks of a paragraph shown in pieces are no characters: keys next to one edit the text
// as if it were not there, and Undo gives back the text as it was.
TEST_F(RichTextControlTest, KeysAtADisplayBreakEditTheTextAroundIt) {
    const QString text = LongParagraph(2 * kLongestDisplayParagraph + 100, true);
    // The text position of the first display break; document positions after it are one higher
    // because of the extra separator.
    const int at = DisplayBreaksFor(text).front();
    // In the document the first piece ends at `at`, and the next one starts at `at` + 1.
    struct Case {
        const char* name;
        int documentCaret;
        Qt::Key key;
        QString expected;
    } cases[] = {
        {"Backspace at the start of a piece", at + 1, Qt::Key_Backspace,
         text.left(at - 1) + text.mid(at)},
        {"Delete at the end of a piece", at, Qt::Key_Delete, text.left(at) + text.mid(at + 1)},
        {"Enter at the end of a piece", at, Qt::Key_Return, text.left(at) + "\n" + text.mid(at)},
        {"Enter at the start of a piece", at + 1, Qt::Key_Return,
         text.left(at) + "\n" + text.mid(at)},
        {"a letter at the start of a piece", at + 1, Qt::Key_X, text.left(at) + "x" + text.mid(at)},
    };
    // Traces: Backspace at document position at + 1 is at text position at, so it removes text[at
    // − 1]. Delete at document position at removes text[at]. Enter on either side of the separator
    // inserts one real break at text position at.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_control.SetText(text);
        QTextCursor caret = m_edit.textCursor();
        caret.setPosition(c.documentCaret);
        m_edit.setTextCursor(caret);
        QTest::keyClick(&m_edit, c.key);
        EXPECT_EQ(m_control.Text(), c.expected);
        // Undo must restore the text exactly and redo must repeat the edit, so the display break
        // adds no undo step of its own.
        m_edit.undo();
        EXPECT_EQ(m_control.Text(), text);
        m_edit.redo();
        EXPECT_EQ(m_control.Text(), c.expected);
    }
}

// A piece the user emptied and types into again holds ordinary text: what is typed there,
// line breaks included, belongs to the text like anything typed elsewhere.
TEST_F(RichTextControlTest, TextTypedIntoAnEmptiedPieceIsOrdinaryText) {
    // 3K characters of words give at least two display breaks.
    const QString text = LongParagraph(3 * kLongestDisplayParagraph, true);
    const std::vector<int> breaks = DisplayBreaksFor(text);
    ASSERT_GE(breaks.size(), 2u);
    m_control.SetText(text);
    // The second piece lies between the separators at document positions breaks[0] and
    // breaks[1] + 1.
    QTextCursor piece = m_edit.textCursor();
    // Text position breaks[1] is document position breaks[1] + 1, so this selection covers the
    // whole second piece but neither separator.
    piece.setPosition(breaks[0] + 1);
    piece.setPosition(breaks[1] + 1, QTextCursor::KeepAnchor);
    m_edit.setTextCursor(piece);
    QTest::keyClick(&m_edit, Qt::Key_Delete);
    QTest::keyClicks(&m_edit, "ab");
    QTest::keyClick(&m_edit, Qt::Key_Return);
    QTest::keyClicks(&m_edit, "c");
    // The deleted piece, text positions breaks[0] to breaks[1], is replaced by "ab\nc", and the
    // typed break becomes an ordinary line break.
    EXPECT_EQ(m_control.Text(), text.left(breaks[0]) + "ab\nc" + text.mid(breaks[1]));
}

}  // namespace
