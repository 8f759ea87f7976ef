#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "editor/help_page.h"
#include "platform/desktop.h"
#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class StartTest : public ::testing::Test {
protected:
    StartTest() {
        // Blanks and quotes in the path must reach the presentation whole.
        QDir(m_folder.path()).mkdir("data \"folder\" 1");
        TempScriptFile = m_folder.filePath("data \"folder\" 1/temp.tmp").toStdString();
        WriteFileBytes(m_ownFile.toStdString(), "the user's own script");
    }
    ~StartTest() override { TempScriptFile.clear(); }

    QTemporaryDir m_folder;
    QString m_ownFile = m_folder.filePath("own.tpt");
    TErrorRecorder m_errors;
};

// Start presents the text as it stands and leaves the user's file state as it was.
TEST_F(StartTest, SavesTheTemporaryScriptAndLaunchesAPresentationOfIt) {
    struct Case {
        const char* name;
        bool hasFileName;
        bool modified;
    } cases[] = {{"untitled, unchanged", false, false},
                 {"untitled, typed into", false, true},
                 {"own file, typed into", true, true},
                 {"own file, saved", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        editor.text().Clear();
        editor.Type("Hello");
        editor.form().CurrentFileName = c.hasFileName ? m_ownFile : QString();
        editor.form().TextModified = c.modified;
        StringList scriptAtLaunch;
        editor.onLaunch = [&](const TLaunchRequest&) {
            scriptAtLaunch = ReadScriptFile(TempScriptFile);
        };

        editor.form().BtnStart->click();

        EXPECT_THAT(m_errors.messages, IsEmpty());
        ASSERT_EQ(editor.launches.size(), 1u);
        EXPECT_EQ(editor.launches[0].program, OwnExecutablePath());
        EXPECT_THAT(editor.launches[0].arguments, ElementsAre(TempScriptFile, "/A"));
        EXPECT_THAT(scriptAtLaunch, ElementsAre("0", "16777215", "46", "5", "0", "0", "0", "0", "0",
                                                "[@$00FFFFFF  !]Hello[!SECTIONEND@]"));
        EXPECT_EQ(editor.form().CurrentFileName, c.hasFileName ? m_ownFile : QString());
        EXPECT_EQ(editor.form().TextModified, c.modified);
        EXPECT_EQ(ReadFileBytes(m_ownFile.toStdString()), "the user's own script");
    }
}

TEST_F(StartTest, StartComesBackWhenTheTimerFires) {
    TEditorHarness editor;

    editor.form().BtnStart->click();
    EXPECT_FALSE(editor.form().BtnStart->isEnabled());
    EXPECT_TRUE(editor.form().TmrEnable->isActive());
    EXPECT_EQ(editor.form().TmrEnable->interval(), 5000);

    editor.form().TmrEnableTimer();
    EXPECT_TRUE(editor.form().BtnStart->isEnabled());
    EXPECT_FALSE(editor.form().TmrEnable->isActive());
}

// A failed save launches nothing and leaves the editor as before Start, so the user's next Save
// still goes to the user's own file.
TEST_F(StartTest, FailedTemporarySaveIsReportedAndPutsEverythingBack) {
    TEditorHarness editor;
    TempScriptFile = m_folder.filePath("missing folder/temp.tmp").toStdString();
    editor.form().CurrentFileName = m_ownFile;
    editor.text().Clear();
    editor.Type("x");

    editor.form().BtnStart->click();

    ASSERT_EQ(m_errors.messages.size(), 1u);
    EXPECT_THAT(m_errors.messages[0], HasSubstr(TempScriptFile));
    EXPECT_THAT(editor.launches, IsEmpty());
    EXPECT_EQ(editor.form().CurrentFileName, m_ownFile);
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_TRUE(editor.form().BtnStart->isEnabled());
    EXPECT_FALSE(editor.form().TmrEnable->isActive());

    editor.form().BtnSave->click();
    EXPECT_EQ(ReadScriptFile(m_ownFile.toStdString()).back(), "[@$00FFFFFF  !]x[!SECTIONEND@]");
    EXPECT_FALSE(editor.form().TextModified);
}

TEST_F(StartTest, LaunchFailureIsReported) {
    TEditorHarness editor;
    editor.form().CurrentFileName = m_ownFile;
    editor.Type("x");
    editor.launchSucceeds = false;

    editor.form().BtnStart->click();

    ASSERT_EQ(m_errors.messages.size(), 1u);
    EXPECT_THAT(m_errors.messages[0], HasSubstr("Could not start"));
    EXPECT_EQ(editor.form().CurrentFileName, m_ownFile);
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_TRUE(editor.form().TmrEnable->isActive());
}

// Start asks the same question as Save before it presents a text whose run holds the end marker.
TEST_F(StartTest, AnEndMarkerInARunIsPresentedOnlyIfTheUserSaysSo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        std::filesystem::remove(TempScriptFile);
        TEditorHarness editor;
        editor.text().Clear();
        editor.Type("a[!SECTIONEND@]b");
        editor.prompts->endMarkerAnswers = {yes};

        editor.form().BtnStart->click();

        EXPECT_EQ(editor.prompts->endMarkerQuestionsAsked, 1);
        EXPECT_EQ(editor.launches.size(), yes ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(TempScriptFile), yes);
        EXPECT_EQ(editor.form().BtnStart->isEnabled(), !yes);
        EXPECT_THAT(m_errors.messages, IsEmpty());
    }
}

TEST(WebLink, OpensTheHelpPageAndReportsWhenItCannot) {
    TErrorRecorder errors;
    TEditorHarness editor;
    QTest::mouseClick(editor.form().Label14, Qt::LeftButton);
    editor.openSucceeds = false;
    QTest::mouseClick(editor.form().Label14, Qt::LeftButton);

    EXPECT_THAT(editor.openedAddresses, ElementsAre(HelpPageAddress(), HelpPageAddress()));
    EXPECT_THAT(errors.messages, ElementsAre(HasSubstr(HelpPageAddress())));
}

}  // namespace
