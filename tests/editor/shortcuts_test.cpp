/*
 * Checks that the editor's keyboard shortcuts match its buttons. Each row of a command table
 * builds its start state in a fresh TEditorHarness and temporary folder, then clicks the button
 * once. On a second, identically prepared harness it then presses each key sequence. Observe turns
 * each outcome into a TObserved snapshot, and the two snapshots must be equal. Dialog answers are
 * queued in editor.prompts before the command runs, so no dialog waits for a user. Two further
 * tests compare the buttons' tooltips with their keys and check that undo and redo still reach the
 * text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <functional>

#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"

namespace {

// What a command can change: the text, the file state, the toolbar, Start, the questions asked,
// the files written and the presentations launched.
struct TObserved {
    QString text;
    std::vector<TIntFontParams> attributes;
    QString fileName;  // without its folder: each run works in a folder of its own
    bool modified;
    bool bold, italic, startEnabled;
    int questions, openDialogs, saveDialogs;
    std::size_t launches;
    std::string savedBytes;

    // The defaulted operator compares every member, so one EXPECT_EQ on two snapshots fails when
    // any single field differs.
    bool operator==(const TObserved&) const = default;
};

// The bytes at savedPath are part of the snapshot, so a save that writes different content, or
// writes where the other run did not, makes the two snapshots differ.
TObserved Observe(TEditorHarness& editor, const QString& savedPath) {
    TFormDialog& form = editor.form();
    return {editor.text().Text(),
            CharacterAttributes(editor.text()),
            QFileInfo(form.CurrentFileName).fileName(),
            form.TextModified,
            form.Controls().BtnBold->isChecked(),
            form.Controls().BtnItalic->isChecked(),
            form.Controls().BtnStart->isEnabled(),
            editor.prompts->questionsAsked,
            editor.prompts->openDialogsShown,
            editor.prompts->saveDialogsShown,
            editor.launches.size(),
            ReadFileBytes(savedPath.toStdString())};
}

// Window shortcuts are only delivered to an active window, so the key runs wait for activation
// first. The ASSERT returns only from this helper, not from the calling test.
void ActivateWindow(TFormDialog& form) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Controls().MmoText->setFocus();
}

struct TPrepared {
    QString savedPath;  // the file a save writes, read back after the command
};

// One command of the table: the state it starts from, its button and its keys.
struct TShortcutCase {
    const char* name;
    // Gets the run's own folder, so the path it returns and any file it writes belong to that run
    // alone.
    std::function<TPrepared(TEditorHarness&, const TemporaryFolder&)> prepare;
    // A pointer to member, so the same row can pick the button out of whichever harness is being
    // driven.
    QPushButton* FormControls::*button;
    // Every sequence listed here is pressed on its own freshly prepared harness and compared with
    // the click's outcome.
    std::vector<QKeySequence> keys;
    // False for a command expected to leave the snapshot exactly as it was before.
    bool changesSomething = true;
};

// Empties the text and types the 11 characters "Hello there". It returns out.tpt as the save
// target, which nothing has written yet.
TPrepared TypedText(TEditorHarness& editor, const TemporaryFolder& folder) {
    editor.text().Clear();
    editor.Type("Hello there");
    return {FilePathIn(folder, "out.tpt")};
}

// Queues one No, so the question about unsaved typing is answered without a dialog.
TPrepared TypedTextAnsweringNo(TEditorHarness& editor, const TemporaryFolder& folder) {
    TPrepared prepared = TypedText(editor, folder);
    editor.prompts->saveAnswers.push_back(TSaveAnswer::No);
    return prepared;
}

// Also queues the No for the typed text, then writes a script file and queues its path as the open
// dialog's choice.
TPrepared ScriptToLoad(TEditorHarness& editor, const TemporaryFolder& folder) {
    TPrepared prepared = TypedTextAnsweringNo(editor, folder);
    const QString path = FilePathIn(folder, "talk.tpt");
    WriteFileBytes(path.toStdString(),
                   "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                   "[@$000000FFB !]Loaded[!SECTIONEND@]");
    editor.prompts->openChoices.push_back(path);
    return prepared;
}

// The queued name goes to the save dialog, so both Save without a name and Save as write out.tpt.
TPrepared NameToSaveAs(TEditorHarness& editor, const TemporaryFolder& folder) {
    TPrepared prepared = TypedText(editor, folder);
    editor.prompts->saveChoices.push_back(prepared.savedPath);
    return prepared;
}

// In "Hello there", start 6 with length 5 selects "there", the word that Bold or Italic then
// formats.
TPrepared SelectedWord(TEditorHarness& editor, const TemporaryFolder& folder) {
    TPrepared prepared = TypedText(editor, folder);
    editor.text().SetSelStart(6);
    editor.text().SetSelLength(5);
    return prepared;
}

// Start is clicked once while preparing, so the case then checks that a second Start changes
// nothing observed.
TPrepared LockedStart(TEditorHarness& editor, const TemporaryFolder& folder) {
    TPrepared prepared = TypedText(editor, folder);
    editor.form().Controls().BtnStart->click();
    return prepared;
}

class ShortcutsTest : public ::testing::Test {
protected:
    // Start's script folder for the whole fixture, kept apart from the per-run folders that
    // prepare gets.
    TemporaryFolder m_tempFolder;
    // Start writes into the test's folder; the window is the editor's, presenting nothing.
    const TEditorHarness::Options m_options{.presentScriptPath = std::nullopt,
                                            .tempScriptFolder = m_tempFolder.path() + "/"};
    TErrorRecorder m_errors;
};

// Pressing a command's keys ends in exactly the state that clicking its button ends in.
TEST_F(ShortcutsTest, EachShortcutDoesWhatItsButtonDoes) {
    // Return with Ctrl is built from key codes, unlike the sequences parsed from strings.
    const QKeySequence ctrlN("Ctrl+N"), ctrlO("Ctrl+O"), ctrlS("Ctrl+S"),
        ctrlShiftS("Ctrl+Shift+S"), ctrlB("Ctrl+B"), ctrlI("Ctrl+I"), f5(Qt::Key_F5),
        ctrlReturn(Qt::CTRL | Qt::Key_Return);
    const TShortcutCase cases[] = {
        {"New after typing, not saving", TypedTextAnsweringNo, &FormControls::BtnNew, {ctrlN}},
        {"Load", ScriptToLoad, &FormControls::BtnLoad, {ctrlO}},
        {"Save without a name", NameToSaveAs, &FormControls::BtnSave, {ctrlS}},
        {"Save as", NameToSaveAs, &FormControls::BtnSaveAs, {ctrlShiftS}},
        {"Bold", SelectedWord, &FormControls::BtnBold, {ctrlB}},
        {"Italic", SelectedWord, &FormControls::BtnItalic, {ctrlI}},
        {"Start", TypedText, &FormControls::BtnStart, {f5, ctrlReturn}},
        {"Start while locked", LockedStart, &FormControls::BtnStart, {f5, ctrlReturn}, false},
    };
    for (const TShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder clickFolder;
        TEditorHarness clicked(m_options);
        const TPrepared clickPrepared = c.prepare(clicked, clickFolder);
        // Taken before the click, so the check below can tell whether the command changed anything
        // at all.
        const TObserved before = Observe(clicked, clickPrepared.savedPath);
        (clicked.form().Controls().*c.button)->click();
        const TObserved byClick = Observe(clicked, clickPrepared.savedPath);
        // The snapshots must differ for a command that changes something and must match for the
        // locked Start.
        EXPECT_EQ(byClick == before, !c.changesSomething);

        for (const QKeySequence& key : c.keys) {
            SCOPED_TRACE(key.toString().toStdString());
            TemporaryFolder keyFolder;
            TEditorHarness pressed(m_options);
            // The key run gets a different folder, but only file names without folders and the
            // saved bytes are compared, so the two runs can still be equal.
            const TPrepared keyPrepared = c.prepare(pressed, keyFolder);
            ActivateWindow(pressed.form());
            QTest::keySequence(pressed.form().Controls().MmoText, key);
            EXPECT_EQ(Observe(pressed, keyPrepared.savedPath), byClick);
        }
    }
    // Covers every click and key run above, since the recorder lives for the whole test.
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

TEST_F(ShortcutsTest, ButtonTooltipsNameTheirKeys) {
    TEditorHarness editor(m_options);
    TFormDialog& form = editor.form();
    const std::pair<QPushButton*, const char*> tips[] = {
        {form.Controls().BtnNew, "New (Ctrl+N)"},
        {form.Controls().BtnLoad, "Load (Ctrl+O)"},
        {form.Controls().BtnSave, "Save (Ctrl+S)"},
        {form.Controls().BtnSaveAs, "Save as (Ctrl+Shift+S)"},
        {form.Controls().BtnBold, "Bold (Ctrl+B)"},
        {form.Controls().BtnItalic, "Italic (Ctrl+I)"}};
    for (const auto& [button, tip] : tips) {
        EXPECT_EQ(button->toolTip().toStdString(), tip);
    }
    // Only the key part is required, so Start's tooltip may carry other text around "(F5,
    // Ctrl+Return)".
    EXPECT_THAT(form.Controls().BtnStart->toolTip().toStdString(),
                testing::HasSubstr("(F5, Ctrl+Return)"));
}

// Undo stays the text's own: the window's shortcuts take nothing from it, and each key undoes or
// redoes one step. Ctrl+Y redoes as well as the desktop's Redo key.
TEST_F(ShortcutsTest, UndoAndRedoStayWithTheText) {
    // The platform's standard Redo binding and Ctrl+Y are tried in separate harnesses.
    const QKeySequence redoKeys[] = {QKeySequence(QKeySequence::Redo), QKeySequence("Ctrl+Y")};
    for (const QKeySequence& redo : redoKeys) {
        SCOPED_TRACE(redo.toString().toStdString());
        TEditorHarness editor(m_options);
        // With the text emptied first, undoing the typing must return it to "".
        editor.text().Clear();
        ActivateWindow(editor.form());
        editor.Type("abc");
        // One undo empties the text, so typing "abc" forms a single undo step.
        QTest::keySequence(editor.form().Controls().MmoText, QKeySequence::Undo);
        EXPECT_EQ(editor.text().Text(), "");
        QTest::keySequence(editor.form().Controls().MmoText, redo);
        EXPECT_EQ(editor.text().Text(), "abc");
        EXPECT_TRUE(editor.form().TextModified);
        // A second redo with nothing left to redo must leave "abc" as it is, not apply the step
        // twice.
        QTest::keySequence(editor.form().Controls().MmoText, redo);
        EXPECT_EQ(editor.text().Text(), "abc");
    }
}

}  // namespace
