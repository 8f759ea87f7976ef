/*
 * Drives the editor window's New, Save, Save As and Load through its buttons and keys, with a
 * TEditorHarness answering every question from queues. TEditorState takes a snapshot of what the
 * user sees plus the file name and the modified flag, so a command that stops can be shown to
 * leave everything as it was. The tests check which questions and dialogs came, which bytes
 * reached the disk and when the text counts as modified. Most tests run a table of cases, each
 * with its own harness so that queues and counts start empty, and SCOPED_TRACE names the failing
 * row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What the user can see of the editor and what the file commands track.
struct TEditorState {
    QString text;
    std::vector<TIntFontParams> attributes;
    // Combo boxes are kept as item indexes, not as the colours or values behind them.
    int backColor, fontColor, fontSize, speed;
    bool centered, flipHorizontal;
    int leftMargin;
    QString fileName;
    bool modified;

    // The defaulted comparison checks every member, the attributes of each character included, so
    // one changed character breaks equality.
    bool operator==(const TEditorState&) const = default;
};

TEditorState StateOf(TEditorHarness& editor) {
    TFormDialog& form = editor.form();
    return {editor.text().Text(),
            CharacterAttributes(editor.text()),
            form.Controls().CmbBackColor->currentIndex(),
            form.Controls().CmbFontColor->currentIndex(),
            form.Controls().CmbFontSize->currentIndex(),
            form.Controls().CmbSpeed->currentIndex(),
            form.Controls().ChkCenter->isChecked(),
            form.Controls().ChkHorizontal->isChecked(),
            form.Controls().EdtL->value(),
            form.CurrentFileName,
            form.TextModified};
}

class FileCommandsTest : public ::testing::Test {
protected:
    QString PathIn(const QString& name) const { return FilePathIn(m_folder, name); }
    // Types `text`, makes its second word red and bold and saves it as talk.tpt.
    void SaveTalk(TEditorHarness& editor, const QString& text) const {
        editor.text().Clear();
        editor.Type(text);
        // Positions 7 to 9 of "Ladies and gentlemen," are "and", the second word.
        editor.text().SetSelStart(7);
        editor.text().SetSelLength(3);
        editor.form().Controls().CmbTextColor->setCurrentIndex(9);
        editor.form().Controls().BtnBold->click();
        // Assignment replaces the queue, so Save As gets exactly this one name.
        editor.prompts->saveChoices = {PathIn("talk.tpt")};
        editor.form().Controls().BtnSaveAs->click();
    }
    QStringList FilesInFolder() const {
        // Only files are listed, so a folder made by a test does not count.
        return QDir(QString::fromStdString(m_folder.path())).entryList(QDir::Files);
    }

    TemporaryFolder m_folder;
    TErrorRecorder m_errors;
};

TEST_F(FileCommandsTest, NewWithoutTypingAsksNothingAndKeepsTheSettings) {
    TEditorHarness editor;
    // The name, the size and the centring are set by code, which is no user's change, so New finds
    // nothing to ask about.
    editor.form().CurrentFileName = PathIn("talk.tpt");
    editor.form().Controls().CmbFontSize->setCurrentIndex(4);
    editor.form().Controls().ChkCenter->setChecked(true);

    editor.form().Controls().BtnNew->click();

    EXPECT_EQ(editor.prompts->questionsAsked, 0);
    EXPECT_EQ(editor.text().Text(), "");
    // New drops the file name although it keeps the settings.
    EXPECT_TRUE(editor.form().CurrentFileName.isEmpty());
    EXPECT_FALSE(editor.form().TextModified);
    EXPECT_EQ(editor.form().Controls().CmbFontSize->currentIndex(), 4);
    EXPECT_TRUE(editor.form().Controls().ChkCenter->isChecked());
}

// New after typing: what each answer to the question, and to the save dialog it may open, does.
TEST_F(FileCommandsTest, NewAfterTypingFollowsTheAnswer) {
    struct Case {
        const char* name;
        TSaveAnswer answer;
        bool hasFileName;
        // Used only when the window has no name; nullopt cancels the save dialog.
        std::optional<QString> saveDialogChoice;
        bool cleared;
        bool modifiedAfter;
        int saveDialogs;
        bool written;
    } cases[] = {
        {"Yes, no name, save dialog cancelled", TSaveAnswer::Yes, false, std::nullopt, false, true,
         1, false},
        {"Yes, no name, name chosen", TSaveAnswer::Yes, false, "chosen.tpt", true, false, 1, true},
        {"Yes with a name", TSaveAnswer::Yes, true, std::nullopt, true, false, 0, true},
        {"No", TSaveAnswer::No, true, std::nullopt, true, true, 0, false},
        {"Cancel", TSaveAnswer::Cancel, true, std::nullopt, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so the file count below sees only this case's save.
        TemporaryFolder folder;
        TEditorHarness editor;
        const QString ownFile = FilePathIn(folder, "own.tpt");
        if (c.hasFileName) editor.form().CurrentFileName = ownFile;
        editor.prompts->saveAnswers = {c.answer};
        // With a name, Yes saves without a dialog, so the dialog queue is filled only when there
        // is no name.
        if (!c.hasFileName) {
            editor.prompts->saveChoices = {
                c.saveDialogChoice ? std::optional(FilePathIn(folder, *c.saveDialogChoice))
                                   : std::nullopt};
        }
        // Cleared first, so the text is exactly Hello whatever the window started with.
        editor.text().Clear();
        editor.Type("Hello");

        editor.form().Controls().BtnNew->click();

        // Every case asks exactly once, whichever answer follows.
        EXPECT_EQ(editor.prompts->questionsAsked, 1);
        EXPECT_EQ(editor.prompts->saveDialogsShown, c.saveDialogs);
        EXPECT_EQ(editor.text().Text(), c.cleared ? "" : "Hello");
        EXPECT_EQ(editor.form().TextModified, c.modifiedAfter);
        // A New that clears drops the name; one that stops keeps it, and with no name set it stays
        // empty.
        EXPECT_EQ(editor.form().CurrentFileName.isEmpty(), c.cleared || !c.hasFileName);
        // One file means that own.tpt or chosen.tpt was written.
        EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files).size(),
                  c.written ? 1 : 0);
    }
}

TEST_F(FileCommandsTest, NewAfterNoAsksAgainAlthoughTheTextIsEmpty) {
    TEditorHarness editor;
    editor.Type("x");
    // After No the text is empty yet still counts as modified, so the second New asks again, and
    // Cancel ends it.
    editor.prompts->saveAnswers = {TSaveAnswer::No, TSaveAnswer::Cancel};

    editor.form().Controls().BtnNew->click();
    editor.form().Controls().BtnNew->click();

    EXPECT_EQ(editor.prompts->questionsAsked, 2);
}

TEST_F(FileCommandsTest, SaveWithoutANameAsksForOneAndWritesSettingsAndRuns) {
    TEditorHarness editor;
    TFormDialog& form = editor.form();
    form.Controls().CmbFontColor->setCurrentIndex(11);
    form.Controls().CmbSpeed->setCurrentIndex(3);
    form.Controls().ChkHorizontal->setChecked(true);
    form.Controls().EdtL->setValue(40);
    editor.text().Clear();
    editor.Type("Hi");
    // A name with no suffix is used as given: CurrentFileName below is the same path.
    editor.prompts->saveChoices = {PathIn("talk")};

    form.Controls().BtnSave->click();

    EXPECT_THAT(m_errors.messages, IsEmpty());
    EXPECT_EQ(editor.prompts->saveDialogsShown, 1);
    EXPECT_EQ(form.CurrentFileName, PathIn("talk"));
    EXPECT_FALSE(form.TextModified);
    // Nine settings lines come first, then the run: a header that opens with [@$ and closes with
    // !], the text, and the end marker.
    EXPECT_THAT(ReadScriptFile(PathIn("talk").toStdString()),
                ElementsAre("0", "65535", "46", "3", "0", "1", "0", "40", "0",
                            "[@$00FFFFFF  !]Hi[!SECTIONEND@]"));

    // Once named, Save writes there without asking.
    editor.Type("!");
    // The typed ! lands before the end marker, which shows that the save went to the same file
    // without a second dialog.
    form.Controls().BtnSave->click();
    EXPECT_EQ(editor.prompts->saveDialogsShown, 1);
    EXPECT_THAT(ReadScriptFile(PathIn("talk").toStdString()).back(),
                HasSubstr("Hi![!SECTIONEND@]"));
}

TEST_F(FileCommandsTest, SaveAsCancelledWritesNothingAndKeepsTheName) {
    TEditorHarness editor;
    // Known bytes show whether anything overwrote the file.
    WriteFileBytes(PathIn("own.tpt").toStdString(), "untouched");
    editor.form().CurrentFileName = PathIn("own.tpt");
    editor.Type("x");
    editor.prompts->saveChoices = {std::nullopt};

    editor.form().Controls().BtnSaveAs->click();

    // The dialog was shown once and returned nullopt, so nothing is written and the text stays
    // modified.
    EXPECT_EQ(editor.prompts->saveDialogsShown, 1);
    EXPECT_EQ(ReadFileBytes(PathIn("own.tpt").toStdString()), "untouched");
    EXPECT_THAT(FilesInFolder(), ElementsAre("own.tpt"));
    EXPECT_EQ(editor.form().CurrentFileName, PathIn("own.tpt"));
    EXPECT_TRUE(editor.form().TextModified);
}

TEST_F(FileCommandsTest, FailedSaveIsReportedAndTheTextStaysModified) {
    TEditorHarness editor;
    // The folder does not exist, so the write fails.
    const QString unwritable = PathIn("no such folder/talk.tpt");
    editor.Type("x");
    editor.prompts->saveChoices = {unwritable};

    editor.form().Controls().BtnSaveAs->click();

    ASSERT_EQ(m_errors.messages.size(), 1u);
    EXPECT_THAT(m_errors.messages[0], HasSubstr(unwritable.toStdString()));
    EXPECT_TRUE(editor.form().TextModified);
    // The chosen name is kept even though the write failed.
    EXPECT_EQ(editor.form().CurrentFileName, unwritable);
}

TEST_F(FileCommandsTest, LoadRestoresWhatWasSaved) {
    TEditorHarness saved;
    saved.form().Controls().CmbBackColor->setCurrentIndex(4);
    saved.form().Controls().CmbFontSize->setCurrentIndex(3);
    saved.form().Controls().ChkCenter->setChecked(true);
    SaveTalk(saved, "Ladies and gentlemen,");
    // The snapshot holds the attributes of the bold red word too, so the load must restore
    // formatting character by character.
    const TEditorState expected = StateOf(saved);

    TEditorHarness loaded;
    loaded.prompts->openChoices = {PathIn("talk.tpt")};
    loaded.form().Controls().BtnLoad->click();

    EXPECT_THAT(m_errors.messages, IsEmpty());
    EXPECT_EQ(StateOf(loaded), expected);
    EXPECT_FALSE(loaded.form().TextModified);
    EXPECT_EQ(loaded.form().CurrentFileName, PathIn("talk.tpt"));
}

// Whatever stops a load, the editor keeps its text, formatting, settings and file state.
TEST_F(FileCommandsTest, LoadThatStopsChangesNothing) {
    const QString eightLines = PathIn("eight.tpt");
    // Eight lines, one short of the nine settings lines a script needs; this is the only case
    // reported as an error.
    WriteFileBytes(eightLines.toStdString(), "255\r\n0\r\n64\r\n3\r\n1\r\n1\r\n1\r\n40\r\n");
    // A folder named like a script, so the chosen path exists but is not a file.
    QDir(QString::fromStdString(m_folder.path())).mkdir("folder.tpt");
    struct Case {
        const char* name;
        TSaveAnswer answer;
        std::optional<QString> choice;
        int openDialogs;
        bool reported;
    } cases[] = {
        {"Cancel in the question", TSaveAnswer::Cancel, std::nullopt, 0, false},
        {"open dialog cancelled", TSaveAnswer::No, std::nullopt, 1, false},
        {"missing file", TSaveAnswer::No, PathIn("missing.tpt"), 1, false},
        {"folder", TSaveAnswer::No, PathIn("folder.tpt"), 1, false},
        {"fewer than nine lines", TSaveAnswer::No, eightLines, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // m_errors lives across cases, so each case starts with no messages.
        m_errors.messages.clear();
        TEditorHarness editor;
        editor.form().Controls().CmbSpeed->setCurrentIndex(8);
        editor.form().CurrentFileName = PathIn("own.tpt");
        editor.Type("keep");
        editor.prompts->saveAnswers = {c.answer};
        // The open queue is filled only when a dialog is expected; with Cancel in the question,
        // the dialog never comes.
        if (c.openDialogs > 0) editor.prompts->openChoices = {c.choice};
        // Taken after typing, so it holds the typed text, the name own.tpt and the modified flag
        // as typing left it.
        const TEditorState before = StateOf(editor);

        editor.form().Controls().BtnLoad->click();

        EXPECT_EQ(editor.prompts->openDialogsShown, c.openDialogs);
        // The missing file and the folder stop quietly; the short file stops with one message; in
        // every case nothing changes.
        EXPECT_EQ(StateOf(editor), before);
        EXPECT_EQ(m_errors.messages.size(), c.reported ? 1u : 0u);
    }
}

// Every change of the characters counts, by key, mouse or menu, and so does the user's change of
// a setting; caret moves, formatting and settings filled in by the program do not, so New goes
// on without asking after them.
TEST_F(FileCommandsTest, EveryChangeOfTheCharactersMarksTheTextModified) {
    // What the user did before: typing, then a save, so that only the action is left to count.
    const auto typedAndSaved = [](TEditorHarness& e) {
        e.Type("x");
        // Clearing the flag by hand plays the part of a save.
        e.form().TextModified = false;
    };
    struct Case {
        const char* name;
        std::function<void(TEditorHarness&)> act;
        bool modified;
    } cases[] = {
        {"letter", [](TEditorHarness& e) { e.Type("a"); }, true},
        {"Backspace",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().MmoText, Qt::Key_Backspace); },
         true},
        {"Enter",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().MmoText, Qt::Key_Return); },
         true},
        {"Delete",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().MmoText, Qt::Key_Delete); },
         true},
        {"paste from the menu",
         [](TEditorHarness& e) {
             QApplication::clipboard()->setText("pasted");
             // Pastes through the control's own call rather than a key.
             e.form().Controls().MmoText->paste();
         },
         true},
        {"cut from the menu", [](TEditorHarness& e) { e.form().Controls().MmoText->cut(); }, true},
        {"Undo",
         [&](TEditorHarness& e) {
             typedAndSaved(e);
             // The typed x counts as saved, so only the Undo is left to mark the text.
             e.form().Controls().MmoText->undo();
         },
         true},
        {"Redo",
         [&](TEditorHarness& e) {
             e.Type("x");
             e.form().Controls().MmoText->undo();
             e.form().TextModified = false;
             // The flag is cleared between Undo and Redo, so only the Redo counts.
             e.form().Controls().MmoText->redo();
         },
         true},
        {"arrow",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().MmoText, Qt::Key_Right); },
         false},
        {"Bold", [](TEditorHarness& e) { e.form().Controls().BtnBold->click(); }, false},
        {"Bold, then Undo",
         [](TEditorHarness& e) {
             e.form().Controls().BtnBold->click();
             // Undoing a format change changes no characters.
             e.form().Controls().MmoText->undo();
         },
         false},
        {"copy", [](TEditorHarness& e) { e.form().Controls().MmoText->copy(); }, false},
        {"text colour",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().CmbTextColor, Qt::Key_Down); },
         false},
        {"back colour",
         [](TEditorHarness& e) { QTest::keyClick(e.form().Controls().CmbBackColor, Qt::Key_Down); },
         true},
        {"margin set by the program",
         [](TEditorHarness& e) { e.form().Controls().EdtR->setValue(20); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        // Everything is selected first, so Backspace, Delete, cut, copy and Bold act on a
        // selection.
        editor.text().SelectAll();
        c.act(editor);
        EXPECT_EQ(editor.form().TextModified, c.modified);
        // The unmodified cases, the margin set by setValue among them, must also let New clear the
        // text without a question.
        if (!c.modified) {
            editor.form().Controls().BtnNew->click();
            EXPECT_EQ(editor.prompts->questionsAsked, 0);
            EXPECT_EQ(editor.text().Text(), "");
        }
    }
}

// A setting the user changes is part of the script: New and Load ask before they drop it, as
// after a typed key. Settings that come from a loaded file are no change.
TEST_F(FileCommandsTest, ChangingASettingCountsAsAChange) {
    struct Case {
        const char* name;
        std::function<void(const FormControls&)> change;
    } cases[] = {
        {"back colour",
         [](const FormControls& ui) { QTest::keyClick(ui.CmbBackColor, Qt::Key_Down); }},
        {"font colour",
         [](const FormControls& ui) { QTest::keyClick(ui.CmbFontColor, Qt::Key_Up); }},
        {"font size",
         [](const FormControls& ui) { QTest::keyClick(ui.CmbFontSize, Qt::Key_Down); }},
        {"speed", [](const FormControls& ui) { QTest::keyClick(ui.CmbSpeed, Qt::Key_Up); }},
        {"Text Centered",
         [](const FormControls& ui) { QTest::mouseClick(ui.ChkCenter, Qt::LeftButton); }},
        {"Flip Horizontal",
         [](const FormControls& ui) { QTest::mouseClick(ui.ChkHorizontal, Qt::LeftButton); }},
        {"Flip Vertical",
         [](const FormControls& ui) { QTest::keyClick(ui.ChkVertical, Qt::Key_Space); }},
        {"left margin by arrow key",
         [](const FormControls& ui) { QTest::keyClick(ui.EdtL, Qt::Key_Up); }},
        {"right margin typed", [](const FormControls& ui) { QTest::keyClicks(ui.EdtR, "7"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        // Each change goes through a key or a mouse click, as the user makes it.
        c.change(editor.form().Controls());
        EXPECT_TRUE(editor.form().TextModified);
        const TEditorState changed = StateOf(editor);

        // Cancel stops the Load, so the state must stay exactly as changed.
        editor.prompts->saveAnswers = {TSaveAnswer::Cancel};
        editor.form().Controls().BtnLoad->click();
        EXPECT_EQ(editor.prompts->questionsAsked, 1);
        EXPECT_EQ(StateOf(editor), changed);
    }

    TEditorHarness saved;
    // The user changes the speed and the flip before saving, so the loaded window must show the
    // flip yet not count it as a change.
    QTest::keyClick(saved.form().Controls().CmbSpeed, Qt::Key_Down);
    QTest::mouseClick(saved.form().Controls().ChkHorizontal, Qt::LeftButton);
    SaveTalk(saved, "Ladies and gentlemen");
    TEditorHarness loaded;
    loaded.prompts->openChoices = {PathIn("talk.tpt")};
    loaded.form().Controls().BtnLoad->click();
    EXPECT_TRUE(loaded.form().Controls().ChkHorizontal->isChecked());
    EXPECT_FALSE(loaded.form().TextModified);
}

// New and Load end with the keys in the text, whatever control ran them.
TEST_F(FileCommandsTest, NewAndLoadLeaveTheKeysInTheText) {
    // A script of nine settings lines and one run holding Talk.
    WriteFileBytes(PathIn("talk.tpt").toStdString(),
                   "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                   "[@$00FFFFFF  !]Talk[!SECTIONEND@]");
    // Pointers to members pick the button for each case, so both commands run the same steps.
    const std::pair<const char*, QPushButton * FormControls::*> commands[] = {
        {"New", &FormControls::BtnNew}, {"Load", &FormControls::BtnLoad}};
    for (const auto& [name, button] : commands) {
        SCOPED_TRACE(name);
        TEditorHarness editor;
        // Keys only reach the focus of an active window.
        editor.Activate();
        editor.prompts->openChoices = {PathIn("talk.tpt")};
        QPushButton* pressed = editor.form().Controls().*button;
        pressed->setFocus();
        // Space presses the focused button, so the button holds the focus when the command runs.
        QTest::keyClick(pressed, Qt::Key_Space);
        // The command must have put the focus into the text, whichever button started it.
        ASSERT_EQ(QApplication::focusWidget(), editor.form().Controls().MmoText);
        QTest::keyClicks(QApplication::focusWidget(), "Now ");
        EXPECT_TRUE(editor.text().Text().startsWith("Now "));
    }
}

// What is typed right after Load or New continues the new script: in its first run's format,
// or, in an empty one, in the font colour, plain; never in the format the caret had before.
TEST_F(FileCommandsTest, TypingAfterLoadOrNewTakesTheNewScriptsFormat) {
    const std::string yellowFont = "0\r\n65535\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    // The first run is marked 0000FF00 and I, the second B; typing at the start takes the first
    // run's format, which the case expects as 0x00FF00, italic and not bold.
    WriteFileBytes(
        PathIn("lime.tpt").toStdString(),
        yellowFont + "[@$0000FF00 I!]Lime[!SECTIONEND@][@$000000FFB !]red[!SECTIONEND@]");
    // Only the settings, no run: typed text takes the font colour 0x00FFFF, plain.
    WriteFileBytes(PathIn("empty.tpt").toStdString(), yellowFont);
    // Not a script: typed text comes out plain in 0xFFFFFF, as after New.
    WriteFileBytes(PathIn("notes.txt").toStdString(), "Notes");
    struct Case {
        const char* name;
        std::optional<QString> load;  // none: New
        TColor color;
        bool italic;
    } cases[] = {{"script", PathIn("lime.tpt"), 0x00FF00, true},
                 {"empty script", PathIn("empty.tpt"), 0x00FFFF, false},
                 {"plain text", PathIn("notes.txt"), 0xFFFFFF, false},
                 {"New", std::nullopt, 0xFFFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        // The caret in bold red text.
        editor.text().Clear();
        // With this colour item and Bold set, the caret's format is one that every case must leave
        // behind.
        editor.form().Controls().CmbTextColor->setCurrentIndex(9);
        editor.form().Controls().BtnBold->click();
        editor.Type("Before");
        // No drops Before without saving, so the command goes on.
        editor.prompts->saveAnswers = {TSaveAnswer::No};
        // For New the queue holds nullopt, which stays unused because New shows no open dialog.
        editor.prompts->openChoices = {c.load};
        (c.load ? editor.form().Controls().BtnLoad : editor.form().Controls().BtnNew)->click();

        editor.Type("x");
        const TIntFontParams typed = editor.text().CharAttributes(0);
        EXPECT_EQ(typed.color, c.color);
        EXPECT_FALSE(typed.bold);
        EXPECT_EQ(typed.italic, c.italic);
        // The buttons' checked state must agree with the format of the typed character.
        EXPECT_FALSE(editor.form().Controls().BtnBold->isChecked());
        EXPECT_EQ(editor.form().Controls().BtnItalic->isChecked(), c.italic);
    }
}

// A load or New is no edit: Undo right after it changes nothing.
TEST_F(FileCommandsTest, UndoCannotTakeBackALoadOrNew) {
    TEditorHarness saved;
    SaveTalk(saved, "Ladies and gentlemen");
    const TEditorState expected = StateOf(saved);

    TEditorHarness loaded;
    loaded.prompts->openChoices = {PathIn("talk.tpt")};
    loaded.form().Controls().BtnLoad->click();
    // The load leaves nothing on the undo stack, so the Undo below can change nothing.
    EXPECT_FALSE(loaded.form().Controls().MmoText->document()->isUndoAvailable());
    loaded.form().Controls().MmoText->undo();
    EXPECT_EQ(StateOf(loaded), expected);

    // The saved file is the same after an Undo and a save.
    loaded.form().Controls().BtnSave->click();
    // The Save above went to talk.tpt, the name the load set, without a dialog; a fresh window
    // loading it must see the original state.
    TEditorHarness reloaded;
    reloaded.prompts->openChoices = {PathIn("talk.tpt")};
    reloaded.form().Controls().BtnLoad->click();
    EXPECT_EQ(StateOf(reloaded), expected);

    loaded.Type("more");
    loaded.prompts->saveAnswers = {TSaveAnswer::No};
    loaded.form().Controls().BtnNew->click();
    // New, with No to the question, empties the undo stack too.
    EXPECT_FALSE(loaded.form().Controls().MmoText->document()->isUndoAvailable());
    loaded.form().Controls().MmoText->undo();
    EXPECT_EQ(loaded.text().Text(), "");
}

// A run whose text holds the end marker would be cut there when the file is read back, and a
// "[@$" in it would be taken for a colour mark by the presentation, which then leaves out the 15
// characters from there on; the user decides whether to save it all the same.
TEST_F(FileCommandsTest, SavingAMarkerInARunAsksFirst) {
    // typed and split each return an action that writes the case's text.
    const auto typed = [](const char* text) { return [text](TEditorHarness& e) { e.Type(text); }; };
    // The marker's first two characters plain, the rest bold.
    const auto split = [](const char* text, int start) {
        // With start 3 the marker's first characters stay in the plain run and the rest goes into
        // a bold one, so no single run holds the whole marker and no question comes.
        return [text, start](TEditorHarness& e) {
            e.Type(text);
            e.text().SetSelStart(start);
            e.text().SetSelLength(5);
            e.form().Controls().BtnBold->click();
        };
    };
    struct Case {
        const char* name;
        std::function<void(TEditorHarness&)> write;
        bool saveAs;
        std::deque<bool> endMarkerAnswers;  // empty: no question expected
        std::deque<bool> runHeaderAnswers;  // empty: no question expected
        // written: the file was changed; loadsBackWhole: loading it gives the typed text
        // unchanged.
        bool written;
        bool loadsBackWhole;
    } cases[] = {
        {"end marker in a run, Yes", typed("a[!SECTIONEND@]b"), false, {true}, {}, true, false},
        {"end marker in a run, No", typed("a[!SECTIONEND@]b"), false, {false}, {}, false, false},
        {"end marker in a run, Save as, No",
         typed("a[!SECTIONEND@]b"),
         true,
         {false},
         {},
         false,
         false},
        {"end marker split over two runs", split("a[!SECTIONEND@]b", 3), false, {}, {}, true, true},
        {"colour mark in a run, Yes",
         typed("Costs [@$ABCDEFGHIJKL] and"),
         false,
         {},
         {true},
         true,
         true},
        {"colour mark in a run, No",
         typed("Costs [@$ABCDEFGHIJKL] and"),
         false,
         {},
         {false},
         false,
         false},
        {"colour mark in a run, Save as, No", typed("a [@$ b"), true, {}, {false}, false, false},
        {"colour mark split over two runs", split("a [@$ b", 3), false, {}, {}, true, true},
        {"both in a run, No to the first",
         typed("[@$[!SECTIONEND@]"),
         false,
         {false},
         {},
         false,
         false},
        {"both in a run, Yes to both",
         typed("[@$[!SECTIONEND@]"),
         false,
         {true},
         {true},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = PathIn("talk.tpt");
        // Known bytes show below whether the save wrote anything.
        WriteFileBytes(file.toStdString(), "untouched");
        TEditorHarness editor;
        editor.text().Clear();
        c.write(editor);
        // With a name set, Save writes without a dialog.
        editor.form().CurrentFileName = file;
        editor.prompts->endMarkerAnswers = c.endMarkerAnswers;
        editor.prompts->runHeaderAnswers = c.runHeaderAnswers;
        // Save As needs a dialog answer only when the write goes ahead: the marker questions come
        // before the dialog, so a No ends the command before it opens.
        if (c.saveAs && c.written) editor.prompts->saveChoices = {file};
        const QString text = editor.text().Text();

        (c.saveAs ? editor.form().Controls().BtnSaveAs : editor.form().Controls().BtnSave)->click();

        // Each queued answer must be used by exactly one question; a No to the end marker ends the
        // save before the colour mark is asked about.
        EXPECT_EQ(editor.prompts->endMarkerQuestionsAsked,
                  static_cast<int>(c.endMarkerAnswers.size()));
        EXPECT_EQ(editor.prompts->runHeaderQuestionsAsked,
                  static_cast<int>(c.runHeaderAnswers.size()));
        EXPECT_EQ(editor.prompts->saveDialogsShown, c.saveAs && c.written ? 1 : 0);
        // A refused save leaves the text modified.
        EXPECT_EQ(editor.form().TextModified, !c.written);
        if (!c.written) {
            EXPECT_EQ(ReadFileBytes(file.toStdString()), "untouched");
            continue;
        }
        // The editor reads a "[@$" in a run back as it was; an end marker cuts the run.
        TEditorHarness loaded;
        loaded.prompts->openChoices = {file};
        loaded.form().Controls().BtnLoad->click();
        if (c.loadsBackWhole) {
            EXPECT_EQ(loaded.text().Text(), text);
        } else {
            // Everything from the end marker on is lost: a[!SECTIONEND@]b reads back as a.
            EXPECT_EQ(loaded.text().Text(), text.left(text.indexOf("[!SECTIONEND@]")));
        }
    }
}

// Older tools wrote scripts in the system code page: a script that is not UTF-8 reads as
// Windows-1252, says so once, and is saved as UTF-8.
TEST_F(FileCommandsTest, AScriptThatIsNotUtf8ReadsAsWindows1252AndSavesAsUtf8) {
    // Nine settings lines, the same in both cases and written back unchanged.
    const std::string settings = "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    struct Case {
        const char* name;
        std::string runs;
        QString text;
        bool notice;
        std::string saved;
    } cases[] = {
        {"Windows-1252",
         "[@$00FFFFFF  !]Caf\xE9 \x93quoted\x94 \x80 5\r\n[!SECTIONEND@]\r\n"
         "[@$000000FFB !]Gr\xFC\xDF"
         "e[!SECTIONEND@]\r\n",
         u"Café “quoted” € 5\nGrüße"_qs, true,
         "[@$00FFFFFF  !]Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC 5\r\n"
         "[!SECTIONEND@]\r\n"
         "[@$000000FFB !]Gr\xC3\xBC\xC3\x9F"
         "e[!SECTIONEND@]\r\n"},
        {"UTF-8",
         "[@$00FFFFFF  !]Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC[!SECTIONEND@]\r\n",
         u"Grüße €"_qs, false,
         "[@$00FFFFFF  !]Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC[!SECTIONEND@]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = PathIn("legacy.tpt");
        // Settings and runs go in raw; the first case's runs are not valid UTF-8, the second
        // case's are.
        WriteFileBytes(file.toStdString(), settings + c.runs);
        TEditorHarness editor;
        editor.prompts->openChoices = {file};
        editor.form().Controls().BtnLoad->click();

        EXPECT_THAT(m_errors.messages, IsEmpty());
        // Exactly one notice, for the full path, and only for the file that is not UTF-8.
        EXPECT_EQ(editor.prompts->notUtf8Notices,
                  c.notice ? std::vector{file} : std::vector<QString>{});
        // The \r\n inside the first run becomes \n; the one after each end marker is not part of
        // the text.
        EXPECT_EQ(editor.text().Text(), c.text);
        EXPECT_EQ(editor.form().CurrentFileName, file);
        EXPECT_FALSE(editor.form().TextModified);

        editor.form().Controls().BtnSave->click();
        // Saved as UTF-8 with the same line ends, so the UTF-8 file is written back byte for byte
        // as it was read.
        EXPECT_EQ(ReadFileBytes(file.toStdString()), settings + c.saved);
    }
    // The message is built from the name it is given.
    EXPECT_EQ(NotUtf8Notice("talk.tpt"),
              "talk.tpt is not UTF-8 text; it was read as Windows-1252 and will be saved as UTF-8");
}

}  // namespace
