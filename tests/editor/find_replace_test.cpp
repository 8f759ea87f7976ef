/*
 * Tests the editor's find and replace: searching a plain QTextDocument, Replace All and Replace
 * through the dialog, undo, and the keys that open the dialog. Formatting is checked through saved
 * run records. SetRuns builds coloured and bold runs in the editor, and RecordsOf turns the
 * expected runs into records, so a lost colour or style shows up as a record mismatch. The
 * table-driven tests build a fresh harness for each case, so no dialog or text state carries over
 * between cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "editor/text/text_search.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/find_replace_dialog.h"
#include "script/run_records.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAreArray;

// Three distinct colour values, so the records show which run each character came from.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kLime = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;

// One run of text with its colour; bold defaults to false.
struct TColoredRun {
    const char* text;
    TColor color;
    bool bold = false;
};

// Puts the runs into the editor's text, each in its colour and style.
void SetRuns(TRichTextControl& control, const std::vector<TColoredRun>& runs) {
    // The whole text is set first, then styled run by run, because styling needs positions in the
    // final text.
    QString text;
    for (const TColoredRun& run : runs) text += QString::fromUtf8(run.text);
    control.SetText(text);
    int start = 0;
    for (const TColoredRun& run : runs) {
        // Lengths are counted in QString units, like the control's positions: the first run, "The
        // red cat, ", is 13 long, so the second run starts at 13.
        const int length = static_cast<int>(QString::fromUtf8(run.text).size());
        // Starts from the attributes already at that position, so fields other than colour and
        // bold keep what the control has.
        TIntFontParams params = control.CharAttributes(start);
        params.color = run.color;
        params.bold = run.bold;
        control.SetTextAttributes(start, length, params);
        start += length;
    }
}

// Expected records come from AppendRunRecord with the third flag false, to compare with what the
// form writes.
StringList RecordsOf(const std::vector<TColoredRun>& runs) {
    StringList records;
    for (const TColoredRun& run : runs)
        AppendRunRecord(records, {run.color, run.bold, false}, run.text);
    return records;
}

// What the form writes for its text, used as the observable result of every edit.
StringList SavedRecords(TFormDialog& form) {
    StringList records;
    form.AddFormatStrings(records);
    return records;
}

// 13, 20 and 12 characters long, so the three "cat"s start at 8, 28 and 42.
const std::vector<TColoredRun> kThreeColours = {
    {"The red cat, ", kRed}, {"then the green cat, ", kLime, true}, {"the blue cat", kBlue}};

// Replace all changes only the matched characters; every run keeps its colour and style on the
// characters it had, and a replacement takes the formatting of the run it lies in.
TEST(FindReplace, ReplaceAllKeepsEveryRunsFormatting) {
    struct Case {
        const char* name;
        const char* term;
        const char* replacement;
        // In the table rows this is given as {matchCase, wholeWords}. Without whole words, "the"
        // also matches inside "then", which gives "an a green cat" in the match-case row.
        SearchOptions options;
        int replaced;
        std::vector<TColoredRun> expected;
    } cases[] = {
        {"longer",
         "cat",
         "lion",
         {},
         3,
         {{"The red lion, ", kRed},
          {"then the green lion, ", kLime, true},
          {"the blue lion", kBlue}}},
        {"shorter, whole words",
         "the",
         "a",
         {false, true},
         3,
         {{"a red cat, ", kRed}, {"then a green cat, ", kLime, true}, {"a blue cat", kBlue}}},
        {"match case",
         "the",
         "a",
         {true, false},
         3,
         {{"The red cat, ", kRed}, {"an a green cat, ", kLime, true}, {"a blue cat", kBlue}}},
        {"emptied",
         "cat",
         "",
         {},
         3,
         {{"The red , ", kRed}, {"then the green , ", kLime, true}, {"the blue ", kBlue}}},
        {"replacement holds the term",
         "cat",
         "cats",
         {},
         3,
         {{"The red cats, ", kRed},
          {"then the green cats, ", kLime, true},
          {"the blue cats", kBlue}}},
        {"nothing found", "dog", "cow", {}, 0, kThreeColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        SetRuns(editor.text(), kThreeColours);
        editor.form().TextModified = false;
        FindReplaceDialog& dialog = editor.form().Aids().FindReplace();
        dialog.ShowReplace();
        dialog.FindEdit->setText(c.term);
        dialog.ReplaceEdit->setText(c.replacement);
        dialog.ChkMatchCase->setChecked(c.options.matchCase);
        dialog.ChkWholeWords->setChecked(c.options.wholeWords);

        dialog.BtnReplaceAll->click();

        EXPECT_EQ(SavedRecords(editor.form()), RecordsOf(c.expected));
        EXPECT_EQ(editor.form().TextModified, c.replaced > 0);
        // The status line must begin with the count, e.g. "0 replaced" when nothing matched.
        EXPECT_THAT(dialog.Status->text().toStdString(),
                    testing::StartsWith(std::to_string(c.replaced) + " replaced"));
        dialog.close();
    }
}

TEST(FindReplace, ReplaceAllIsOneUndoStep) {
    TEditorHarness editor;
    SetRuns(editor.text(), kThreeColours);
    const StringList before = SavedRecords(editor.form());
    // Called on the document itself, bypassing the dialog; it returns the number of replacements.
    ASSERT_EQ(ReplaceAll(*editor.form().Controls().MmoText->document(), "cat", "lion", {}), 3);

    // A single undo must bring back all three cats with their runs.
    editor.form().Controls().MmoText->undo();

    EXPECT_EQ(SavedRecords(editor.form()), before);
}

// Find next and previous go round the end of the text; the match becomes the selection.
TEST(FindReplace, FindMovesTheSelectionFromMatchToMatch) {
    struct Case {
        const char* name;
        int caret;
        bool backward;
        SearchOptions options;
        const char* term;
        // Case rows: caret 43 lies past the last cat at 42, so searching forward wraps to 8. Caret
        // 1 with whole words skips "then" at 13 and finds 18.
        int matchStart;  // -1: none
    } cases[] = {
        {"next", 0, false, {}, "cat", 8},
        {"next after the caret", 9, false, {}, "cat", 28},
        {"wraps at the end", 43, false, {}, "cat", 8},
        {"previous", 32, true, {}, "cat", 28},
        {"previous wraps at the start", 2, true, {}, "cat", 42},
        {"ignores case", 0, false, {}, "THE", 0},
        {"matches case", 0, false, {true, false}, "the", 13},
        {"whole words", 1, false, {false, true}, "the", 18},
        {"not there", 0, false, {}, "dog", -1},
        {"empty term", 0, false, {}, "", -1},
    };
    // Same text as kThreeColours, so the offsets match the other tests.
    QTextDocument document("The red cat, then the green cat, the blue cat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextCursor caret(&document);
        caret.setPosition(c.caret);
        // A null cursor means no match; an empty term gives one too.
        const QTextCursor match = FindMatch(document, c.term, caret, c.options, c.backward);
        if (c.matchStart < 0) {
            EXPECT_TRUE(match.isNull());
            continue;
        }
        ASSERT_FALSE(match.isNull());
        EXPECT_EQ(match.selectionStart(), c.matchStart);
        // The selection covers exactly the term's length, even when the case differs, as with
        // "THE".
        EXPECT_EQ(match.selectedText().size(), QString(c.term).size());
    }
}

// Replace swaps the selected match, keeps its run's formatting, counts as a change and moves on
// to the next match; with no match selected it only finds.
TEST(FindReplace, ReplaceSwapsTheSelectedMatchAndMovesOn) {
    TEditorHarness editor;
    SetRuns(editor.text(), kThreeColours);
    editor.form().TextModified = false;
    FindReplaceDialog& dialog = editor.form().Aids().FindReplace();
    dialog.ShowReplace();
    dialog.FindEdit->setText("cat");
    dialog.ReplaceEdit->setText("dog");
    // Caret at the start with no selection, so the first Replace has nothing to swap.
    editor.text().SetSelStart(0);

    dialog.BtnReplace->click();  // nothing selected yet: selects the first cat
    EXPECT_FALSE(editor.form().TextModified);
    EXPECT_EQ(editor.text().SelStart(), 8);
    dialog.BtnReplace->click();  // replaces it, selects the second
    EXPECT_TRUE(editor.form().TextModified);
    // After the swap, the selection is already the next match.
    EXPECT_EQ(editor.form().Controls().MmoText->textCursor().selectedText(), "cat");
    EXPECT_EQ(editor.text().SelStart(), 28);

    // Only the first cat changed; "dog" keeps the red run's formatting.
    EXPECT_EQ(SavedRecords(editor.form()), RecordsOf({{"The red dog, ", kRed},
                                                      {"then the green cat, ", kLime, true},
                                                      {"the blue cat", kBlue}}));
}

TEST(FindReplace, KeysOpenTheDialogForFindingOrReplacing) {
    struct Case {
        const char* name;
        QKeySequence key;
        bool replaceShown;
    } cases[] = {{"find", QKeySequence("Ctrl+F"), false},
                 {"replace", QKeySequence("Ctrl+H"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        editor.text().SetText("one two");
        // Selects "two", which the dialog must take into its find field.
        editor.text().SetSelStart(4);
        editor.text().SetSelLength(3);
        // The shortcut only reaches the text while the window is active, hence the wait.
        editor.form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.form()));
        editor.form().Controls().MmoText->setFocus();

        QTest::keySequence(editor.form().Controls().MmoText, c.key);

        FindReplaceDialog& dialog = editor.form().Aids().FindReplace();
        EXPECT_TRUE(dialog.isVisible());
        // Non-modal, so the user can keep editing while it is open.
        EXPECT_FALSE(dialog.isModal());
        EXPECT_EQ(dialog.ReplaceEdit->isVisible(), c.replaceShown);
        EXPECT_EQ(dialog.BtnReplaceAll->isVisible(), c.replaceShown);
        EXPECT_EQ(dialog.FindEdit->text(), "two");
        dialog.close();
    }
}

}  // namespace
