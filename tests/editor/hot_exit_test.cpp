// Hot exit inside one process: what the window keeps, when it keeps it, and how it comes back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "editor/recovery/keeping_note.h"
#include "editor/recovery/recovery_bar.h"
#include "editor/recovery/unsaved_work.h"
#include "editor/window/hot_exit.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Autosave waits two seconds; this only stops a broken run from hanging.
constexpr int kPatienceMs = 30000;

QStringList RecoveryFiles(const QString& folder) {
    return QDir(folder).entryList({"*.recovery"}, QDir::Files);
}

std::optional<UnsavedWork> ReadKeptWork(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return UnsavedWorkFromJson(file.readAll());
}

std::string SavedBytes(TFormDialog& form, const QString& path) {
    const QString fileName = form.CurrentFileName;
    form.CurrentFileName = path;
    EXPECT_TRUE(form.DoSaveText());
    form.CurrentFileName = fileName;
    return ReadFileBytes(path.toStdString());
}

void SetAttributes(TRichTextControl& text, int start, int length,
                   const std::function<void(TIntFontParams&)>& change) {
    TIntFontParams params = text.CharAttributes(start);
    change(params);
    text.SetTextAttributes(start, length, params);
}

// Restoring puts back what saving looks at and what the user sees, so that Save afterwards
// writes the bytes Save would have written before the editor ended.
TEST(UnsavedWork, RestoredWorkSavesWhatTheWindowWouldHaveSaved) {
    TemporaryFolder folder;
    TErrorRecorder errors;
    struct Case {
        const char* name;
        QString fileName;
        std::function<void(TEditorHarness&)> arrange;
    } cases[] = {
        {"runs, line breaks, settings", FilePathIn(folder, "talk.tpt"),
         [](TEditorHarness& editor) {
             editor.text().SetText("Good evening\nand welcome.\n\nTonight: news");
             SetAttributes(editor.text(), 5, 7, [](TIntFontParams& p) { p.bold = true; });
             SetAttributes(editor.text(), 13, 3, [](TIntFontParams& p) {
                 p.color = 0x0000FF;
                 p.italic = true;
             });
             const FormControls& ui = editor.form().Controls();
             ui.CmbBackColor->setCurrentIndex(4);
             ui.CmbFontColor->setCurrentIndex(11);
             ui.CmbFontSize->setCurrentIndex(4);
             ui.CmbSpeed->setCurrentIndex(8);
             ui.ChkCenter->setChecked(true);
             ui.ChkHorizontal->setChecked(true);
             ui.EdtL->setValue(40);
             ui.EdtR->setValue(12);
             editor.text().SetSelStart(3);
             editor.text().SetSelLength(9);
         }},
        // A script cannot hold these markers in a run; the kept work must, or the text after
        // them would be lost.
        {"the script format's markers in the text", QString(),
         [](TEditorHarness& editor) {
             editor.text().SetText("Costs [@$ABCDEFGHIJKL] and [!SECTIONEND@] the rest");
         }},
        // Face, size and underline are not written to a script, but they end a stretch: a save
        // writes two records with the same header, and so must the restored text.
        {"stretches that differ in size and underline only", FilePathIn(folder, "b.tpt"),
         [](TEditorHarness& editor) {
             editor.text().SetText("one two three");
             SetAttributes(editor.text(), 4, 3, [](TIntFontParams& p) { p.size += 6; });
             SetAttributes(editor.text(), 8, 5, [](TIntFontParams& p) { p.underline = true; });
         }},
        {"an emptied text", QString(), [](TEditorHarness& editor) { editor.text().Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness before;
        c.arrange(before);
        before.form().CurrentFileName = c.fileName;
        before.form().TextModified = true;
        const std::optional<UnsavedWork> kept = UnsavedWorkFromJson(
            UnsavedWorkToJson(CaptureUnsavedWork(before.form(), QDateTime::currentDateTimeUtc())));
        ASSERT_TRUE(kept.has_value());

        TEditorHarness after;
        RestoreUnsavedWork(after.form(), *kept);
        EXPECT_EQ(after.form().CurrentFileName, c.fileName);
        EXPECT_TRUE(after.form().TextModified);
        EXPECT_EQ(after.text().Text(), before.text().Text());
        EXPECT_EQ(CharacterAttributes(after.text()), CharacterAttributes(before.text()));
        EXPECT_EQ(after.text().SelStart(), before.text().SelStart());
        EXPECT_EQ(after.text().SelLength(), before.text().SelLength());
        EXPECT_EQ(after.form().Controls().MmoText->palette().color(QPalette::Base),
                  before.form().Controls().MmoText->palette().color(QPalette::Base));
        EXPECT_EQ(SavedBytes(after.form(), FilePathIn(folder, "after.tpt")),
                  SavedBytes(before.form(), FilePathIn(folder, "before.tpt")));
    }
    EXPECT_THAT(errors.messages, IsEmpty());
}

TEST(UnsavedWork, DamagedOrForeignFilesAreNotRead) {
    TEditorHarness editor;
    const QByteArray good =
        UnsavedWorkToJson(CaptureUnsavedWork(editor.form(), QDateTime::currentDateTimeUtc()));
    QByteArray tooLong = good;
    tooLong.replace("\"text\": \"", "\"text\": \"extra ");
    const QByteArray cases[] = {good.left(good.size() / 2), "{}", "[1, 2]", tooLong,
                                QByteArray(good).replace("\"version\": 1", "\"version\": 2")};
    ASSERT_TRUE(UnsavedWorkFromJson(good).has_value());
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        EXPECT_FALSE(UnsavedWorkFromJson(bytes).has_value());
    }
}

// A recovery file is read back by the program that wrote it, but it may have been damaged since
// (a disk, a hand, a tool): each field is brought into its range, or the file is not read. What
// is read is then restored without anything going out of bounds.
TEST(UnsavedWork, DamagedFieldsAreClampedOrTheFileIsRefused) {
    TEditorHarness editor;
    editor.text().SetText("Hello\nworld");  // 11 characters
    QJsonObject good = QJsonDocument::fromJson(UnsavedWorkToJson(CaptureUnsavedWork(
                                                   editor.form(), QDateTime::currentDateTimeUtc())))
                           .object();
    ASSERT_TRUE(UnsavedWorkFromJson(QJsonDocument(good).toJson()).has_value());
    const QJsonObject stretch = good["stretches"].toArray().at(0).toObject();
    const auto withStretch = [&](const char* name, const QJsonValue& value) {
        QJsonObject changed = stretch;
        changed["length"] = 11;  // one stretch for the whole text
        changed[name] = value;
        return QJsonArray{changed};
    };
    const auto withTypingFormat = [&](const char* name, const QJsonValue& value) {
        QJsonObject changed = good["typingFormat"].toObject();
        changed[name] = value;
        return changed;
    };
    const auto settingsWith = [&](const QJsonValue& line) {
        QJsonArray settings = good["settings"].toArray();
        settings[0] = line;
        return settings;
    };
    struct Case {
        const char* field;
        QJsonValue value;
        // Nothing: the file is refused. Else what the work holds.
        std::function<bool(const UnsavedWork&)> expected;
    } cases[] = {
        {"selection", QJsonArray{5, 2147483647},
         [](const UnsavedWork& w) { return w.selStart == 5 && w.selLength == 6; }},
        {"selection", QJsonArray{2147483647, 2147483647},
         [](const UnsavedWork& w) { return w.selStart == 11 && w.selLength == 0; }},
        {"selection", QJsonArray{-7, -3},
         [](const UnsavedWork& w) { return w.selStart == 0 && w.selLength == 0; }},
        {"selection", QJsonArray{1e300, "x"},
         [](const UnsavedWork& w) { return w.selStart == 0 && w.selLength == 0; }},
        {"selection", QJsonValue::Null,
         [](const UnsavedWork& w) { return w.selStart == 0 && w.selLength == 0; }},
        {"editorBackColor", -1, [](const UnsavedWork& w) { return w.editorBackColor == 0; }},
        {"editorBackColor", 4294967296.0,
         [](const UnsavedWork& w) { return w.editorBackColor == 0xFFFFFF; }},
        {"stretches", withStretch("size", 2147483647),
         [](const UnsavedWork& w) { return w.stretches[0].params.size == 1000; }},
        {"stretches", withStretch("size", -12),
         [](const UnsavedWork& w) { return w.stretches[0].params.size == 1; }},
        {"stretches", withStretch("color", 0x7FFFFFFF),
         [](const UnsavedWork& w) { return w.stretches[0].params.color == 0xFFFFFF; }},
        {"stretches", withStretch("face", QString(257, 'F')), nullptr},
        {"stretches", withStretch("length", 2147483647), nullptr},
        {"stretches", withStretch("length", 4294967307.0), nullptr},
        {"stretches", withStretch("length", -11), nullptr},
        {"stretches", QJsonArray{}, nullptr},
        {"typingFormat", withTypingFormat("size", 1e9),
         [](const UnsavedWork& w) { return w.typingFormat.size == 1000; }},
        {"typingFormat", withTypingFormat("color", -5),
         [](const UnsavedWork& w) { return w.typingFormat.color == 0; }},
        {"typingFormat", withTypingFormat("face", QString(5000, 'F')), nullptr},
        {"fileName", QString(5000, 'n'), nullptr},
        {"settings", settingsWith(QString(100, '9')), nullptr},
        {"settings", QJsonArray{"1", "2"}, nullptr},
        {"kept", "yesterday", nullptr},
    };
    for (const Case& c : cases) {
        const QJsonObject shown{{c.field, c.value}};
        SCOPED_TRACE(QJsonDocument(shown).toJson(QJsonDocument::Compact).left(120).toStdString());
        QJsonObject damaged = good;
        damaged[c.field] = c.value;
        const std::optional<UnsavedWork> work =
            UnsavedWorkFromJson(QJsonDocument(damaged).toJson());
        if (!c.expected) {
            EXPECT_FALSE(work.has_value());
            continue;
        }
        ASSERT_TRUE(work.has_value());
        EXPECT_TRUE(c.expected(*work));
        TEditorHarness restored;
        RestoreUnsavedWork(restored.form(), *work);
        EXPECT_EQ(restored.text().Text(), QString("Hello\nworld"));
        EXPECT_GE(restored.text().SelStart(), 0);
        EXPECT_LE(restored.text().SelStart() + restored.text().SelLength(), 11);
    }
}

class HotExitTest : public ::testing::Test {
protected:
    // An editor window with its hot exit in the test's folder.
    struct Editor {
        explicit Editor(const QString& folder, const std::string& tempScriptFolder = {})
            : harness({.presentScriptPath = std::nullopt, .tempScriptFolder = tempScriptFolder}),
              hotExit(new HotExit(harness.form(), folder)) {}
        TEditorHarness harness;
        HotExit* hotExit;
    };

    bool WaitForFiles(int count) {
        return QTest::qWaitFor([&] { return RecoveryFiles(m_recovery).size() == count; },
                               kPatienceMs);
    }

    TemporaryFolder m_folder;
    QString m_recovery = FilePathIn(m_folder, "recovery");
    TErrorRecorder m_errors;
};

// Autosave keeps the modified text a moment after typing; Start's copy is no save, the user's
// own Save is, and then nothing is kept any more.
TEST_F(HotExitTest, KeepsTheModifiedTextUntilItIsSaved) {
    Editor editor(m_recovery, m_folder.path() + "/");
    editor.harness.text().Clear();
    QApplication::processEvents();
    EXPECT_THAT(RecoveryFiles(m_recovery), IsEmpty()) << "nothing typed, nothing to keep";

    editor.harness.Type("Hello");
    ASSERT_TRUE(WaitForFiles(1)) << "autosave kept nothing";
    const QString own = editor.hotExit->Folder().OwnPath();
    std::optional<UnsavedWork> kept = ReadKeptWork(own);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text, "Hello");
    EXPECT_TRUE(kept->modified);

    editor.harness.Type(" world");
    editor.harness.form().Controls().BtnStart->click();
    QApplication::processEvents();
    ASSERT_THAT(editor.harness.launches, SizeIs(1));
    ASSERT_THAT(RecoveryFiles(m_recovery), SizeIs(1)) << "Start's copy counted as a save";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<UnsavedWork> latest = ReadKeptWork(own);
            return latest && latest->text == "Hello world";
        },
        kPatienceMs))
        << "Start did not keep the latest text";

    editor.harness.prompts->saveChoices.push_back(FilePathIn(m_folder, "talk.tpt"));
    editor.harness.form().Controls().BtnSave->click();
    QApplication::processEvents();
    EXPECT_THAT(RecoveryFiles(m_recovery), IsEmpty()) << "the saved text is still kept";
}

// When autosave cannot keep the text, the window says so in a note that blocks nothing, once
// for a run of failures, and says so again when keeping works once more.
TEST_F(HotExitTest, AFailingAutosaveIsShownOnceAndSoIsItsRecovery) {
    // A file where the recovery folder should be: no folder, no recovery file.
    WriteFileBytes(m_recovery.toStdString(), "in the way");
    Editor editor(m_recovery);
    editor.harness.form().show();
    KeepingNote& note = editor.hotExit->Note();
    editor.harness.text().Clear();
    editor.harness.Type("Hello");
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.ShowsFailure(); }, kPatienceMs))
        << "the failing autosave was not shown";
    EXPECT_THAT(
        note.Message().toStdString(),
        AllOf(HasSubstr("cannot be kept"), HasSubstr(QFileInfo(m_recovery).path().toStdString())));
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);

    // Hidden by the user, it does not come back while keeping goes on failing.
    note.HideButton()->click();
    editor.harness.Type(" again");
    editor.hotExit->KeepNow();
    QApplication::processEvents();
    EXPECT_TRUE(note.isHidden());

    QFile::remove(m_recovery);
    editor.harness.Type(" world");
    ASSERT_TRUE(WaitForFiles(1)) << "autosave kept nothing once it could";
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.isVisible(); }, kPatienceMs));
    EXPECT_FALSE(note.ShowsFailure());
    EXPECT_THAT(note.Message().toStdString(), HasSubstr("kept again"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return note.isHidden(); },
                                KeepingNote::kRecoveredShownMs + kPatienceMs))
        << "the good news stayed";
}

// Closing asks nothing and keeps the text as it is at that moment, without waiting.
TEST_F(HotExitTest, ClosingKeepsTheTextAtOnce) {
    Editor editor(m_recovery);
    editor.harness.text().Clear();
    editor.harness.Type("Last words");
    editor.harness.form().close();
    ASSERT_THAT(RecoveryFiles(m_recovery), SizeIs(1));
    EXPECT_EQ(ReadKeptWork(editor.hotExit->Folder().OwnPath())->text, "Last words");
    EXPECT_EQ(editor.harness.prompts->questionsAsked, 0);
}

// The work of an editor that still runs is its own; once that editor has gone, the next one
// offers it, and Restore and Discard each deal with it for good.
TEST_F(HotExitTest, OffersOnlyWorkThatNoRunningEditorOwns) {
    auto first = std::make_unique<Editor>(m_recovery);
    first->harness.text().Clear();
    first->harness.Type("Kept words");
    first->harness.form().CurrentFileName = FilePathIn(m_folder, "talk.tpt");
    first->harness.form().close();
    ASSERT_THAT(RecoveryFiles(m_recovery), SizeIs(1));

    Editor second(m_recovery);
    EXPECT_TRUE(second.hotExit->Bar().isHidden()) << "offered the work of a running editor";
    first.reset();

    Editor third(m_recovery);
    ASSERT_TRUE(third.hotExit->Bar().isVisible());
    EXPECT_THAT(third.hotExit->Bar().Message().toStdString(),
                AllOf(HasSubstr("Unsaved text from"), HasSubstr("(talk.tpt) was kept")));
    third.hotExit->Bar().RestoreButton()->click();
    EXPECT_EQ(third.harness.text().Text(), "Kept words");
    EXPECT_EQ(third.harness.form().CurrentFileName, FilePathIn(m_folder, "talk.tpt"));
    EXPECT_TRUE(third.harness.form().TextModified);
    EXPECT_TRUE(third.hotExit->Bar().isHidden());
    EXPECT_THAT(RecoveryFiles(m_recovery),
                ElementsAre(QFileInfo(third.hotExit->Folder().OwnPath()).fileName()))
        << "the restored work is kept by the editor that restored it, and only there";

    // The work the second editor kept in the meantime is offered once it has gone too.
    second.harness.form().close();
    EXPECT_THAT(RecoveryFiles(m_recovery), SizeIs(1)) << "an unmodified text was kept";
    third.harness.Type("!");
    third.harness.form().close();
    ASSERT_THAT(RecoveryFiles(m_recovery), SizeIs(1));
}

TEST_F(HotExitTest, DiscardDeletesTheOfferedWork) {
    {
        Editor gone(m_recovery);
        gone.harness.Type("Unwanted");
        gone.harness.form().close();
    }
    ASSERT_THAT(RecoveryFiles(m_recovery), SizeIs(1));
    Editor editor(m_recovery);
    const QString sample = editor.harness.text().Text();
    ASSERT_TRUE(editor.hotExit->Bar().isVisible());
    editor.hotExit->Bar().DiscardButton()->click();
    EXPECT_THAT(RecoveryFiles(m_recovery), IsEmpty());
    EXPECT_TRUE(editor.hotExit->Bar().isHidden());
    EXPECT_EQ(editor.harness.text().Text(), sample);
    EXPECT_FALSE(editor.harness.form().TextModified);
}

// Restore replaces the text as Load does: text typed in the meantime is asked about first.
TEST_F(HotExitTest, RestoreAsksAboutTextTypedMeanwhile) {
    {
        Editor gone(m_recovery);
        gone.harness.text().Clear();
        gone.harness.Type("Kept words");
        gone.harness.form().close();
    }
    Editor editor(m_recovery);
    editor.harness.text().Clear();
    editor.harness.Type("Typed here");
    editor.harness.prompts->saveAnswers = {TSaveAnswer::Cancel, TSaveAnswer::No};

    editor.hotExit->Bar().RestoreButton()->click();
    EXPECT_EQ(editor.harness.text().Text(), "Typed here");
    EXPECT_TRUE(editor.hotExit->Bar().isVisible()) << "the offer went with the cancelled Restore";

    editor.hotExit->Bar().RestoreButton()->click();
    EXPECT_EQ(editor.harness.text().Text(), "Kept words");
    EXPECT_EQ(editor.harness.prompts->questionsAsked, 2);
    EXPECT_TRUE(editor.hotExit->Bar().isHidden());
}

// A restored text still knows which version of its file it came from: when another program
// wrote the file while the editor was gone, Save asks before it replaces that version.
TEST_F(HotExitTest, ASaveAfterRestoreAsksBeforeReplacingAnotherProgramsVersion) {
    const QString talk = FilePathIn(m_folder, "talk.tpt");
    {
        Editor gone(m_recovery);
        gone.harness.prompts->saveChoices.push_back(talk);
        gone.harness.form().Controls().BtnSave->click();
        gone.harness.Type("More words");
        gone.harness.form().close();
    }
    WriteFileBytes(talk.toStdString(), "another program's script");
    Editor editor(m_recovery);
    editor.hotExit->Bar().RestoreButton()->click();
    ASSERT_EQ(editor.harness.form().CurrentFileName, talk);
    editor.harness.prompts->overwriteAnswers = {false};

    editor.harness.form().Controls().BtnSave->click();

    EXPECT_THAT(editor.harness.prompts->overwriteQuestions, ElementsAre(talk));
    EXPECT_EQ(ReadFileBytes(talk.toStdString()), "another program's script");
    EXPECT_TRUE(editor.harness.form().TextModified);
}

// While the note shows, every control keeps its place; the text gives up a strip at its top.
TEST_F(HotExitTest, TheNoteTakesNoControlsPlace) {
    {
        Editor gone(m_recovery);
        gone.harness.Type("Unsaved");
        gone.harness.form().close();
    }
    TEditorHarness plain;
    Editor editor(m_recovery);
    ASSERT_TRUE(editor.hotExit->Bar().isVisible());
    const QWidget* text = editor.harness.form().Controls().MmoText;
    EXPECT_EQ(text->geometry(), plain.form().Controls().MmoText->geometry());
    const QRect bar = editor.hotExit->Bar().geometry();
    const QRect viewport = editor.harness.form().Controls().MmoText->viewport()->geometry();
    EXPECT_TRUE(text->rect().contains(bar));
    EXPECT_FALSE(bar.intersects(viewport)) << "the note hides text";
    EXPECT_GT(viewport.height(), text->height() / 2);
}

}  // namespace
