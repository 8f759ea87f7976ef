// Two programs on one script file: the editor does not save over another program's version
// without asking, and tells while it has the file open that it changed on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <functional>

#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kSettings = "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

std::string ScriptOf(const std::string& text) {
    return kSettings + "[@$00FFFFFF  !]" + text + "[!SECTIONEND@]\r\n";
}

class FileConflictTest : public ::testing::Test {
public:
    FileConflictTest() { WriteFileBytes(m_file.toStdString(), ScriptOf("first")); }

    void Load(TEditorHarness& editor) const {
        editor.prompts->openChoices = {m_file};
        editor.form().Controls().BtnLoad->click();
    }
    // Another program saves the file as most editors do, replacing it.
    void ReplaceElsewhere(const std::string& text) const {
        WriteFileBytes(m_file.toStdString() + ".new", ScriptOf(text));
        std::rename((m_file.toStdString() + ".new").c_str(), m_file.toStdString().c_str());
    }
    // Another program writes into the file where it stands.
    void WriteInPlaceElsewhere(const std::string& text) const {
        WriteFileBytes(m_file.toStdString(), ScriptOf(text));
    }
    std::string OnDisk() const { return ReadFileBytes(m_file.toStdString()); }

protected:
    TemporaryFolder m_folder;
    const QString m_file = FilePathIn(m_folder, "talk.tpt");
    TErrorRecorder m_errors;
};

// A and B load one file, A saves, B saves: B is asked before A's work goes.
TEST_F(FileConflictTest, SavingOverAnotherProgramsVersionAsksFirst) {
    struct Case {
        const char* name;
        std::function<void(const FileConflictTest&)> other;
        std::deque<bool> answers;  // empty: no question expected
        std::string onDisk;
        bool modified;
    } cases[] = {
        {"nobody else wrote", [](const FileConflictTest&) {}, {}, ScriptOf("B"), false},
        {"replaced, Overwrite",
         [](const FileConflictTest& t) { t.ReplaceElsewhere("A's work"); },
         {true},
         ScriptOf("B"),
         false},
        {"replaced, Cancel",
         [](const FileConflictTest& t) { t.ReplaceElsewhere("A's work"); },
         {false},
         ScriptOf("A's work"),
         true},
        {"written in place, Cancel",
         [](const FileConflictTest& t) { t.WriteInPlaceElsewhere("A's longer work"); },
         {false},
         ScriptOf("A's longer work"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(m_file.toStdString(), ScriptOf("first"));
        TEditorHarness b;
        Load(b);
        b.text().SelectAll();
        b.Type("B");
        c.other(*this);
        b.prompts->overwriteAnswers = c.answers;

        b.form().Controls().BtnSave->click();

        EXPECT_THAT(m_errors.messages, IsEmpty());
        EXPECT_EQ(b.prompts->overwriteQuestions,
                  c.answers.empty() ? std::vector<QString>{} : std::vector{m_file});
        EXPECT_EQ(OnDisk(), c.onDisk);
        EXPECT_EQ(b.form().TextModified, c.modified);
        // What the editor wrote is its own version: the next save asks nothing more.
        if (!c.modified) {
            b.Type("!");
            b.form().Controls().BtnSave->click();
            EXPECT_EQ(b.prompts->overwriteQuestions.size(), c.answers.size());
        }
    }
}

// Two real editors, one after the other, and New after typing in the second.
TEST_F(FileConflictTest, TheSecondOfTwoEditorsKeepsTheFirstOnesWork) {
    TEditorHarness a;
    TEditorHarness b;
    Load(a);
    Load(b);
    a.text().SelectAll();
    a.Type("A's work");
    a.form().Controls().BtnSave->click();
    b.text().SelectAll();
    b.Type("B's work");
    b.prompts->saveAnswers = {TSaveAnswer::Yes};
    b.prompts->overwriteAnswers = {false};

    b.form().Controls().BtnNew->click();

    EXPECT_THAT(b.prompts->overwriteQuestions, ElementsAre(m_file));
    EXPECT_EQ(OnDisk(), ScriptOf("A's work"));
    EXPECT_EQ(b.text().Text(), "B's work");
    EXPECT_TRUE(b.form().TextModified);
    EXPECT_EQ(a.prompts->overwriteQuestions.size(), 0u);
}

// Start writes its own temporary script: it neither asks nor takes the other version for the
// editor's own.
TEST_F(FileConflictTest, StartNeitherAsksNorForgetsTheChange) {
    TEditorHarness::Options options;
    options.tempScriptFolder = m_folder.path() + "/";
    TEditorHarness editor(options);
    Load(editor);
    editor.Type("mine ");
    ReplaceElsewhere("theirs");

    editor.form().Controls().BtnStart->click();
    EXPECT_EQ(editor.launches.size(), 1u);
    EXPECT_THAT(editor.prompts->overwriteQuestions, IsEmpty());

    editor.prompts->overwriteAnswers = {false};
    editor.form().Controls().BtnSave->click();
    EXPECT_THAT(editor.prompts->overwriteQuestions, ElementsAre(m_file));
    EXPECT_EQ(OnDisk(), ScriptOf("theirs"));
}

// While the editor has the file open, a change on disk shows a notice; its Reload loads that
// version, after the usual question when the text holds unsaved changes.
TEST_F(FileConflictTest, AChangeOnDiskShowsANoticeWhoseReloadLoadsIt) {
    struct Case {
        const char* name;
        bool typed;
        std::deque<TSaveAnswer> saveAnswers;
        QString textAfterReload;
    } cases[] = {
        {"unchanged text", false, {}, "theirs"},
        {"typed, No", true, {TSaveAnswer::No}, "theirs"},
        {"typed, Cancel", true, {TSaveAnswer::Cancel}, "mine first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(m_file.toStdString(), ScriptOf("first"));
        TEditorHarness editor;
        Load(editor);
        if (c.typed) editor.Type("mine ");
        ReplaceElsewhere("theirs");

        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.prompts->changedOnDiskShown; }, 30000));
        EXPECT_THAT(editor.prompts->changedOnDiskNotices, ElementsAre(m_file));
        editor.prompts->saveAnswers = c.saveAnswers;
        const std::function<void()> reload = editor.prompts->reload;
        reload();

        EXPECT_EQ(editor.text().Text(), c.textAfterReload);
        EXPECT_EQ(editor.form().TextModified, c.textAfterReload != "theirs");
        EXPECT_EQ(editor.prompts->changedOnDiskShown, c.textAfterReload != "theirs");
        EXPECT_THAT(m_errors.messages, IsEmpty());
    }
}

// The watch goes on after the file was replaced, sees writes in place too, and the notice goes
// when the user saves over the change.
TEST_F(FileConflictTest, TheNoticeComesForEveryNewVersionAndGoesWithASave) {
    TEditorHarness editor;
    Load(editor);
    ReplaceElsewhere("second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.prompts->changedOnDiskShown; }, 30000));
    editor.prompts->HideChangedOnDisk();
    WriteInPlaceElsewhere("third version");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.prompts->changedOnDiskShown; }, 30000));
    EXPECT_THAT(editor.prompts->changedOnDiskNotices, ElementsAre(m_file, m_file));

    editor.Type("mine ");
    editor.prompts->overwriteAnswers = {true};
    editor.form().Controls().BtnSave->click();
    EXPECT_FALSE(editor.prompts->changedOnDiskShown);
    EXPECT_EQ(OnDisk(), ScriptOf("mine first"));
}

}  // namespace
