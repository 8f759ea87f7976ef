/*
 * Checks how Load and drag-and-drop bring files into the editor. Files named .txt, .md or
 * .markdown are imported as drafts, and anything else is read as a script. DecodeText and
 * MarkdownRuns turn the raw bytes into text and styled runs, and DroppedFile decides whether a
 * drag carries one file to load. The ImportTest fixture writes each input into its own temporary
 * folder and queues that path in the harness's prompts, so clicking BtnLoad takes it without a
 * real dialog. Each editor test then checks the text or records, the settings controls,
 * CurrentFileName, TextModified and the errors recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QUrl>

#include "editor/text/text_import.h"
#include "editor/window/file_drop.h"
#include "script/run_records.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;

// The colour value every imported run must carry once ChooseSettings has picked index 11 of
// CmbFontColor, since imports take the current font colour.
constexpr TColor kYellow = 0x00FFFF;

// The settings controls, which importing must leave as they are.
struct TSettingsShown {
    // Combo-box indexes, not the colours or sizes they stand for, so the comparison is of what the
    // controls show.
    int backColor, fontColor, fontSize, speed;
    bool centered, flipHorizontal, flipVertical;
    int leftMargin, rightMargin;
    // The defaulted comparison lets a single EXPECT_EQ check all nine controls at once.
    bool operator==(const TSettingsShown&) const = default;
};

// Fills the fields in the order TSettingsShown declares them, so a new field must be added at the
// same place in both.
TSettingsShown SettingsShown(const TFormDialog& form) {
    return {form.Controls().CmbBackColor->currentIndex(),
            form.Controls().CmbFontColor->currentIndex(),
            form.Controls().CmbFontSize->currentIndex(),
            form.Controls().CmbSpeed->currentIndex(),
            form.Controls().ChkCenter->isChecked(),
            form.Controls().ChkHorizontal->isChecked(),
            form.Controls().ChkVertical->isChecked(),
            form.Controls().EdtL->value(),
            form.Controls().EdtR->value()};
}

// Settings unlike the defaults, with Yellow as the font colour.
void ChooseSettings(TFormDialog& form) {
    form.Controls().CmbBackColor->setCurrentIndex(4);
    form.Controls().CmbFontColor->setCurrentIndex(11);
    form.Controls().CmbFontSize->setCurrentIndex(4);
    form.Controls().CmbSpeed->setCurrentIndex(7);
    form.Controls().ChkCenter->setChecked(true);
    // Only the vertical flip is set; ChkHorizontal keeps whatever the harness starts with.
    form.Controls().ChkVertical->setChecked(true);
    form.Controls().EdtL->setValue(30);
    form.Controls().EdtR->setValue(45);
}

// Asks the form for its records in a fresh list, so the text and its runs can be compared with
// records built by AppendRunRecord.
StringList SavedRecords(TFormDialog& form) {
    StringList records;
    form.AddFormatStrings(records);
    return records;
}

class ImportTest : public ::testing::Test {
protected:
    // Writes the bytes exactly as given, so tests can feed invalid UTF-8, a byte order mark or an
    // empty file, and returns the full path.
    QString WriteFile(const QString& name, const std::string& bytes) {
        const QString path = FilePathIn(m_folder, name);
        WriteFileBytes(path.toStdString(), bytes);
        return path;
    }
    // Loads `path` through Load's dialog.
    void Load(TEditorHarness& editor, const QString& path) {
        // Must be queued before the click, because the click is where Load asks for a file and
        // takes the next queued choice.
        editor.prompts->openChoices.push_back(path);
        editor.form().Controls().BtnLoad->click();
    }

    // Holds every file a test writes, fresh for each test of the fixture.
    TemporaryFolder m_folder;
    // Collects error messages from the editor; the tests expect it to stay empty.
    TErrorRecorder m_errors;
};

// One markdown file splits into runs by emphasis: the heading and **hello** are bold, *good bye*
// is italic, ***two*** is both, and everything else is plain, all in the font colour.
TEST_F(ImportTest, MarkdownBecomesBoldAndItalicRunsInTheFontColour) {
    TEditorHarness editor;
    ChooseSettings(editor.form());
    const TSettingsShown settings = SettingsShown(editor.form());
    // Set beforehand so the test can show that importing clears it, since a draft has no script
    // file.
    editor.form().CurrentFileName = FilePathIn(m_folder, "earlier.tpt");

    Load(editor, WriteFile("notes.md",
                           "# Welcome\n\nSay **hello** and *good bye*.\n\n- one\n- ***two***\n"));

    StringList expected;
    AppendRunRecord(expected, {kYellow, true, false}, "Welcome");
    // Line breaks come out as CR LF pairs, and the blank line after the heading stays as two
    // breaks.
    AppendRunRecord(expected, {kYellow, false, false}, "\r\n\r\nSay ");
    AppendRunRecord(expected, {kYellow, true, false}, "hello");
    AppendRunRecord(expected, {kYellow, false, false}, " and ");
    AppendRunRecord(expected, {kYellow, false, true}, "good bye");
    // The list marks are replaced by the bytes shown while the line structure is kept; the
    // trailing newline of the file gives no record.
    AppendRunRecord(expected, {kYellow, false, false},
                    ".\r\n\r\n\xE2\x80\xA2 one\r\n\xE2\x80\xA2 ");
    AppendRunRecord(expected, {kYellow, true, true}, "two");
    EXPECT_EQ(SavedRecords(editor.form()), expected);
    // Importing leaves the settings alone, forgets the earlier file name and marks the text
    // modified, so it counts as unsaved.
    EXPECT_EQ(SettingsShown(editor.form()), settings);
    EXPECT_TRUE(editor.form().CurrentFileName.isEmpty());
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

// A plain text comes in whole, in one run of the font colour; a text that is not UTF-8 is read
// byte by byte as Windows-1252, the code page older tools wrote.
TEST_F(ImportTest, PlainTextComesInWholeAndLeavesTheSettings) {
    // In the first case CR LF becomes one newline while the trailing newline and the double space
    // stay; the empty file gives an empty text.
    struct Case {
        const char* name;
        std::string bytes;
        QString text;
    } cases[] = {
        {"UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\nzwei  Zeilen\n",
         u"Grüße\nzwei  Zeilen\n"_qs},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBFok", "ok"},
        {"Windows-1252",
         "Gr\xFC\xDF"
         "e \xA9\x80 \x93x\x94",
         u"Grüße ©€ “x”"_qs},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        ChooseSettings(editor.form());
        const TSettingsShown settings = SettingsShown(editor.form());
        editor.Type("typed");
        // The typed text makes Load ask about unsaved work; answering No lets the import replace
        // it, and questionsAsked counts that single question.
        editor.prompts->saveAnswers.push_back(TSaveAnswer::No);

        Load(editor, WriteFile("draft.txt", c.bytes));

        EXPECT_EQ(editor.text().Text(), c.text);
        // Runs over each character, so the empty case passes without any check here.
        for (const TIntFontParams& params : CharacterAttributes(editor.text())) {
            EXPECT_EQ(params.color, kYellow);
            EXPECT_FALSE(params.bold || params.italic);
        }
        EXPECT_EQ(SettingsShown(editor.form()), settings);
        EXPECT_TRUE(editor.form().CurrentFileName.isEmpty());
        EXPECT_TRUE(editor.form().TextModified);
        EXPECT_EQ(editor.prompts->questionsAsked, 1);
    }
}

// What Load makes of a file goes by its name: .txt, .md and .markdown are drafts to import;
// any other name, none at all included, is a script.
TEST_F(ImportTest, LoadTellsDraftsFromScriptsByTheirNames) {
    // The same script bytes are loaded under several names, so only the name decides how they are
    // read.
    const std::string script =
        "0\r\n65535\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[@$0000FFFF  !]talk[!SECTIONEND@]\r\n";
    // 'notes.MD' shows the suffix check ignores case, and 'notes.txt' shows a .txt draft is taken
    // as plain text, so its '#' stays.
    struct Case {
        const char* name;
        std::string bytes;
        QString text;
        bool script;
    } cases[] = {
        {"talk", script, "talk", true},
        {"talk.script", script, "talk", true},
        {"notes.markdown", "# Notes", "Notes", false},
        {"notes.MD", "**Notes**", "Notes", false},
        {"notes.txt", "# Notes", "# Notes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        const QString path = WriteFile(c.name, c.bytes);

        Load(editor, path);

        EXPECT_THAT(m_errors.messages, testing::IsEmpty());
        EXPECT_EQ(editor.text().Text(), c.text);
        // A script keeps its path and loads unmodified; an import has no path and counts as
        // modified.
        EXPECT_EQ(editor.form().CurrentFileName, c.script ? path : QString());
        EXPECT_EQ(editor.form().TextModified, !c.script);
    }
}

// An imported text has no script file: Save asks for a name and writes a script.
TEST_F(ImportTest, SavingAnImportedTextAsksForAScriptName) {
    TEditorHarness editor;
    Load(editor, WriteFile("draft.txt", "Hello"));
    const QString script = FilePathIn(m_folder, "draft.tpt");
    // Answers the save dialog, which Save must open because the imported text has no
    // CurrentFileName.
    editor.prompts->saveChoices.push_back(script);

    editor.form().Controls().BtnSave->click();

    EXPECT_EQ(editor.prompts->saveDialogsShown, 1);
    // The script holds the settings lines of a fresh editor, then one record with the whole text.
    EXPECT_EQ(ReadFileBytes(script.toStdString()),
              "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
              "[@$00FFFFFF  !]Hello[!SECTIONEND@]\r\n");
    // The imported draft on disk is left as it was.
    EXPECT_EQ(ReadFileBytes(FilePathIn(m_folder, "draft.txt").toStdString()), "Hello");
}

// Valid UTF-8 decodes as UTF-8 and drops a leading byte order mark. Anything else is read byte by
// byte as Windows-1252, where the undefined bytes map to the code points of the same value. A cut
// UTF-8 sequence at the end sends the whole text down that path, so 'a' stays and the last byte
// becomes a letter. All three line-break styles become one newline.
TEST(TextImport, DecodesUtf8OrElseWindows1252) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ASCII", "plain", "plain"},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F", u"Grüß"_qs},
        {"byte order mark", "\xEF\xBB\xBFx", "x"},
        {"Latin-1 letters", "Gr\xFC\xDF", u"Grüß"_qs},
        {"Windows-1252 signs", "\x80\x85\x8A\x93\x94\x96\x99\x9F", u"€…Š“”–™Ÿ"_qs},
        {"bytes Windows-1252 leaves undefined", "\x81\x8D\x8F\x90\x9D",
         u"\u0081\u008D\u008F\u0090\u009D"_qs},
        {"cut UTF-8 sequence", "a\xC3", u"aÃ"_qs},
        {"line breaks", "a\r\nb\rc\nd", "a\nb\nc\nd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeText(c.bytes), c.text);
    }
}

// A numbered list stays as written with its numbers, and a heading becomes a run of its own
// flagged true. Inline code loses its backticks, trailing newlines are dropped and an empty input
// gives no runs.
TEST(TextImport, MarkdownListsAndHeadings) {
    EXPECT_THAT(MarkdownRuns("1. first\n2. second\n\nAfter\n"),
                ElementsAre(ImportedRun{"1. first\n2. second\n\nAfter"}));
    EXPECT_THAT(MarkdownRuns("## Part\ntext with `code`\n"),
                ElementsAre(ImportedRun{"Part", true}, ImportedRun{"\n\ntext with code"}));
    EXPECT_THAT(MarkdownRuns(""), testing::IsEmpty());
}

// What a drag carries decides whether the window takes it as a file to load.
TEST(FileDrop, TakesOneLocalFileOfAKnownKind) {
    // Suffixes are given without dots and in lower case; the cases show an upper-case name still
    // matches.
    const QStringList suffixes = {"tpt", "txt", "md"};
    struct Case {
        const char* name;
        QList<QUrl> urls;
        QString text;
        std::optional<QString> file;
    } cases[] = {
        {"script", {QUrl::fromLocalFile("/a/talk.tpt")}, "", "/a/talk.tpt"},
        {"upper-case suffix", {QUrl::fromLocalFile("/a/NOTES.MD")}, "", "/a/NOTES.MD"},
        {"other kind", {QUrl::fromLocalFile("/a/photo.png")}, "", std::nullopt},
        {"two files",
         {QUrl::fromLocalFile("/a/one.tpt"), QUrl::fromLocalFile("/a/two.tpt")},
         "",
         std::nullopt},
        {"web address", {QUrl("https://example.org/talk.tpt")}, "", std::nullopt},
        {"text", {}, "dragged words", std::nullopt},
    };
    // Only a single local file with a listed suffix gives a path. Two files, another suffix, a web
    // address or plain dragged text give nullopt.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        // Sets only what a case has, so the 'text' case carries no URLs at all and the others
        // carry no text.
        if (!c.urls.isEmpty()) data.setUrls(c.urls);
        if (!c.text.isEmpty()) data.setText(c.text);
        EXPECT_EQ(DroppedFile(&data, suffixes), c.file);
    }
}

// Drops `path` on `target`, as the user lets go of a dragged file.
void DropFile(QWidget* target, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The centre of the target, so both events land inside the widget.
    const QPointF place(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(place.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A real drag only drops after an accepted enter, and the assertion returns from DropFile
    // before sending the drop if the target refused.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // Lets any work the drop posted run before the caller checks the result.
    QApplication::processEvents();
}

// A dropped script loads as Load loads it, after the same question about unsaved text.
TEST_F(ImportTest, DroppedScriptLoadsLikeLoad) {
    const QString script = WriteFile(
        "talk.tpt",
        "3\r\n255\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[@$000000FFB !]Dropped[!SECTIONEND@]");
    struct Case {
        const char* name;
        bool typed;
        std::optional<TSaveAnswer> answer;
        bool loads;
    } cases[] = {{"nothing typed", false, std::nullopt, true},
                 {"typed, not saving", true, TSaveAnswer::No, true},
                 {"typed, cancelled", true, TSaveAnswer::Cancel, false}};
    for (const Case& c : cases) {
        // Each case is dropped both on the text's viewport and on GroupBox2, so both must take the
        // drop and load it.
        for (const bool onText : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (onText ? " on the text" : " on the window"));
            TEditorHarness editor;
            // Cleared so that with nothing typed there is no unsaved text and no question is
            // asked.
            editor.text().Clear();
            if (c.typed) editor.Type("mine");
            if (c.answer) editor.prompts->saveAnswers.push_back(*c.answer);

            DropFile(onText ? editor.form().Controls().MmoText->viewport()
                            : static_cast<QWidget*>(editor.form().Controls().GroupBox2),
                     script);

            // A question comes only when something was typed; Cancel keeps the typed text and
            // leaves the file name empty.
            EXPECT_EQ(editor.prompts->questionsAsked, c.answer ? 1 : 0);
            EXPECT_EQ(editor.text().Text(), c.loads ? "Dropped" : "mine");
            EXPECT_EQ(editor.form().CurrentFileName, c.loads ? script : QString());
            // Index 9 comes from the dropped script and 15 from the fresh editor, so the control
            // shows whether the script's settings were taken in.
            EXPECT_EQ(editor.form().Controls().CmbFontColor->currentIndex(), c.loads ? 9 : 15);
            // A drop never opens Load's dialog, because the path comes from the drag.
            EXPECT_EQ(editor.prompts->openDialogsShown, 0);
        }
    }
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

}  // namespace
