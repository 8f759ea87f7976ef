#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "editor/operator/presented_script.h"
#include "editor/widgets/error_box.h"
#include "editor/window/help_page.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/script_markers.h"
#include "editor/writing/spelling.h"
#include "platform/desktop.h"
#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class StartTest : public ::testing::Test {
protected:
    StartTest() {
        // Blanks and quotes in the path must reach the presentation whole.
        QDir(QString::fromStdString(m_folder.path())).mkdir("data \"folder\" 1");
        WriteFileBytes(m_ownFile.toStdString(), "the user's own script");
    }

    TemporaryFolder m_folder;
    const std::string m_tempScriptFolder = m_folder.File("data \"folder\" 1/");
    QString m_ownFile = FilePathIn(m_folder, "own.tpt");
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
        TEditorHarness editor(
            {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
        editor.text().Clear();
        editor.Type("Hello");
        editor.form().CurrentFileName = c.hasFileName ? m_ownFile : QString();
        editor.form().TextModified = c.modified;
        StringList scriptAtLaunch;
        editor.onLaunch = [&](const TLaunchRequest&) {
            scriptAtLaunch = ReadScriptFile(editor.form().TempScriptFile);
        };

        editor.form().Controls().BtnStart->click();

        EXPECT_THAT(m_errors.messages, IsEmpty());
        ASSERT_EQ(editor.launches.size(), 1u);
        EXPECT_EQ(editor.launches[0].program, OwnExecutablePath());
        EXPECT_THAT(editor.launches[0].arguments, ElementsAre(editor.form().TempScriptFile, "/A"));
        EXPECT_THAT(scriptAtLaunch, ElementsAre("0", "16777215", "46", "5", "0", "0", "0", "0", "0",
                                                "[@$00FFFFFF  !]Hello[!SECTIONEND@]"));
        EXPECT_EQ(editor.form().CurrentFileName, c.hasFileName ? m_ownFile : QString());
        EXPECT_EQ(editor.form().TextModified, c.modified);
        EXPECT_EQ(ReadFileBytes(m_ownFile.toStdString()), "the user's own script");
    }
}

// The copy Start presents has a path of its own; the script's target duration, kept by the
// script's path, goes with it on the command line, so the presentation can fit its pace to it.
TEST_F(StartTest, TheScriptsTargetDurationGoesWithTheCopy) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(m_folder.File("settings")));
    SaveTargetSeconds(m_ownFile, 90);
    struct Case {
        const char* name;
        QString fileName;
        std::vector<std::string> options;
    } cases[] = {{"own file with a target", m_ownFile, {"--target-seconds=90"}},
                 {"untitled", QString(), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor(
            {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
        editor.form().CurrentFileName = c.fileName;
        editor.form().Controls().BtnStart->click();
        ASSERT_EQ(editor.launches.size(), 1u);
        std::vector<std::string> expected{editor.form().TempScriptFile, "/A"};
        expected.insert(expected.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(editor.launches[0].arguments, expected);
    }
    SaveTargetSeconds(m_ownFile, 0);
}

// Start pauses for five seconds after a launch and comes back on its own timer: the real timer,
// shortened here, so that a timer nobody listens to fails the test.
TEST_F(StartTest, StartComesBackWhenItsTimerFires) {
    TEditorHarness editor(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});

    editor.form().Controls().BtnStart->click();
    EXPECT_FALSE(editor.form().Controls().BtnStart->isEnabled());
    ASSERT_TRUE(editor.form().Controls().TmrEnable->isActive());
    EXPECT_EQ(editor.form().Controls().TmrEnable->interval(), 5000);

    editor.form().Controls().TmrEnable->start(10);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return editor.form().Controls().BtnStart->isEnabled(); }, 30000));
    EXPECT_FALSE(editor.form().Controls().TmrEnable->isActive());
}

// A failed save launches nothing and leaves the editor as before Start, so the user's next Save
// still goes to the user's own file.
TEST_F(StartTest, FailedTemporarySaveIsReportedAndPutsEverythingBack) {
    TEditorHarness editor(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
    editor.form().TempScriptFolder = m_folder.File("missing folder/");
    editor.form().CurrentFileName = m_ownFile;
    editor.text().Clear();
    editor.Type("x");

    editor.form().Controls().BtnStart->click();

    ASSERT_EQ(m_errors.messages.size(), 1u);
    EXPECT_THAT(m_errors.messages[0], HasSubstr(editor.form().TempScriptFolder));
    EXPECT_THAT(editor.launches, IsEmpty());
    EXPECT_EQ(editor.form().CurrentFileName, m_ownFile);
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_TRUE(editor.form().Controls().BtnStart->isEnabled());
    EXPECT_FALSE(editor.form().Controls().TmrEnable->isActive());

    editor.form().Controls().BtnSave->click();
    EXPECT_EQ(ReadScriptFile(m_ownFile.toStdString()).back(), "[@$00FFFFFF  !]x[!SECTIONEND@]");
    EXPECT_FALSE(editor.form().TextModified);
}

TEST_F(StartTest, LaunchFailureIsReported) {
    TEditorHarness editor(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
    editor.form().CurrentFileName = m_ownFile;
    editor.Type("x");
    editor.launchSucceeds = false;

    editor.form().Controls().BtnStart->click();

    ASSERT_EQ(m_errors.messages.size(), 1u);
    EXPECT_THAT(m_errors.messages[0], HasSubstr("Could not start"));
    EXPECT_EQ(editor.form().CurrentFileName, m_ownFile);
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_TRUE(editor.form().Controls().TmrEnable->isActive());
    EXPECT_FALSE(std::filesystem::exists(editor.launches.at(0).arguments.at(0)))
        << "the script of a presentation that never started was left behind";
}

// Each Start writes a new file of its own that only the user may read, so two editors starting
// close together present their own scripts. A link planted where Start once wrote is never
// followed.
TEST_F(StartTest, EachStartWritesItsOwnPrivateFile) {
    const std::string victim = m_folder.File("victim.txt");
    WriteFileBytes(victim, "not to be overwritten");
    std::filesystem::create_symlink(victim, m_tempScriptFolder + "temp.tmp");
    TEditorHarness first(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
    TEditorHarness second(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
    first.text().Clear();
    first.Type("First");
    second.text().Clear();
    second.Type("Second");

    first.form().Controls().BtnStart->click();
    second.form().Controls().BtnStart->click();

    EXPECT_THAT(m_errors.messages, IsEmpty());
    ASSERT_EQ(first.launches.size(), 1u);
    ASSERT_EQ(second.launches.size(), 1u);
    const std::string firstScript = first.launches[0].arguments.at(0);
    const std::string secondScript = second.launches[0].arguments.at(0);
    EXPECT_NE(firstScript, secondScript);
    EXPECT_EQ(ReadScriptFile(firstScript).back(), "[@$00FFFFFF  !]First[!SECTIONEND@]");
    EXPECT_EQ(ReadScriptFile(secondScript).back(), "[@$00FFFFFF  !]Second[!SECTIONEND@]");
    for (const std::string& script : {firstScript, secondScript}) {
        EXPECT_EQ(std::filesystem::status(script).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << script;
    }
    EXPECT_EQ(ReadFileBytes(victim), "not to be overwritten");
}

// A presentation that died before it read its file leaves it behind; a later Start removes it,
// and never a file that a presentation starting now may still need.
TEST_F(StartTest, StartRemovesTheFilesOfPresentationsThatDiedEarly) {
    const std::string stale = CreatePresentedScript(m_tempScriptFolder);
    const std::string recent = CreatePresentedScript(m_tempScriptFolder);
    std::filesystem::last_write_time(
        stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    TEditorHarness editor(
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});

    editor.form().Controls().BtnStart->click();

    ASSERT_EQ(editor.launches.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent));
}

// Only a file Start made is removed when its presentation ends: never a user's script.
TEST(PresentedScript, IsKnownByItsFolderAndName) {
    TemporaryFolder folder;
    const std::string data = folder.File("data/");
    std::filesystem::create_directory(data);
    const std::string made = CreatePresentedScript(data);
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {made, true},
        {folder.File("data/../data/") + std::filesystem::path(made).filename().string(), true},
        {folder.File("elsewhere/") + std::filesystem::path(made).filename().string(), false},
        {folder.File("data/talk.tpt"), false},
        {made + ".bak", false},
        {folder.File("data/lumacue-start-.tpt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsPresentedScript(c.path, data), c.expected);
    }
}

// Start asks the same questions as Save before it presents a text whose run holds the end marker,
// which would cut the run, or "[@$", which the presentation would take for a colour mark.
TEST_F(StartTest, AMarkerInARunIsPresentedOnlyIfTheUserSaysSo) {
    struct Case {
        const char* name;
        const char* text;
        bool endMarker;
        bool yes;
    } cases[] = {
        {"end marker, Yes", "a[!SECTIONEND@]b", true, true},
        {"end marker, No", "a[!SECTIONEND@]b", true, false},
        {"colour mark, Yes", "Costs [@$ABCDEFGHIJKL] and", false, true},
        {"colour mark, No", "Costs [@$ABCDEFGHIJKL] and", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor(
            {.presentScriptPath = std::nullopt, .tempScriptFolder = m_tempScriptFolder});
        editor.text().Clear();
        editor.Type(c.text);
        (c.endMarker ? editor.prompts->endMarkerAnswers
                     : editor.prompts->runHeaderAnswers) = {c.yes};

        editor.form().Controls().BtnStart->click();

        EXPECT_EQ(editor.prompts->endMarkerQuestionsAsked, c.endMarker ? 1 : 0);
        EXPECT_EQ(editor.prompts->runHeaderQuestionsAsked, c.endMarker ? 0 : 1);
        EXPECT_EQ(editor.launches.size(), c.yes ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(editor.form().TempScriptFile), c.yes);
        EXPECT_EQ(editor.form().Controls().BtnStart->isEnabled(), !c.yes);
        EXPECT_THAT(m_errors.messages, IsEmpty());
    }
}

// A presentation's process shows its window for a moment before the picture covers it. Nothing
// the user does there may act: a click on its Start would save the sample text over the script
// being presented and launch another presentation.
TEST_F(StartTest, TheWindowOfAStartingPresentationTakesNoInput) {
    TEditorHarness editor({.presentScriptPath = m_folder.File("missing.tpt"),
                           .tempScriptFolder = m_tempScriptFolder});
    TFormDialog& form = editor.form();
    const QString text = form.Controls().MmoText->toPlainText();
    const bool bold = form.Controls().BtnBold->isChecked();
    const bool centered = form.Controls().ChkCenter->isChecked();
    const auto click = [](QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); };
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"Start", [&] { click(form.Controls().BtnStart); }},
        {"Enter", [&] { QTest::keyClick(&form, Qt::Key_Return); }},
        {"Save", [&] { click(form.Controls().BtnSave); }},
        {"Save as", [&] { click(form.Controls().BtnSaveAs); }},
        {"Load", [&] { click(form.Controls().BtnLoad); }},
        {"New", [&] { click(form.Controls().BtnNew); }},
        {"Bold", [&] { click(form.Controls().BtnBold); }},
        {"centre", [&] { click(form.Controls().ChkCenter); }},
        {"web link", [&] { click(form.Controls().Label14); }},
        {"typing", [&] { editor.Type(" 5u"); }},
        {"Enter in the text", [&] { QTest::keyClick(form.Controls().MmoText, Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_THAT(editor.launches, IsEmpty());
        EXPECT_THAT(editor.openedAddresses, IsEmpty());
        EXPECT_EQ(editor.prompts->questionsAsked, 0);
        EXPECT_EQ(editor.prompts->openDialogsShown + editor.prompts->saveDialogsShown, 0);
        EXPECT_EQ(form.Controls().MmoText->toPlainText(), text);
        EXPECT_EQ(form.Controls().BtnBold->isChecked(), bold);
        EXPECT_EQ(form.Controls().ChkCenter->isChecked(), centered);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(editor.form().TempScriptFile)));
        EXPECT_THAT(m_errors.messages, IsEmpty());
    }

    // The script cannot be read, so no presentation starts and the window is the editor again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_errors.messages.empty(); }, 30000));
    editor.Type("x");
    EXPECT_NE(form.Controls().MmoText->toPlainText(), text);
    click(form.Controls().BtnStart);
    EXPECT_EQ(editor.launches.size(), 1u);
    EXPECT_EQ(editor.presentationsStarted, 0);
}

TEST(WebLink, OpensTheHelpPageAndReportsWhenItCannot) {
    TErrorRecorder errors;
    TEditorHarness editor;
    QTest::mouseClick(editor.form().Controls().Label14, Qt::LeftButton);
    editor.openSucceeds = false;
    QTest::mouseClick(editor.form().Controls().Label14, Qt::LeftButton);

    EXPECT_THAT(editor.openedAddresses, ElementsAre(HelpPageAddress(), HelpPageAddress()));
    EXPECT_THAT(errors.messages, ElementsAre(HasSubstr(HelpPageAddress())));
}

// Points the per-user data folder at a test's own folder while it lives.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder) : m_kept(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder));
    }
    ~ScopedDataHome() { qputenv("XDG_DATA_HOME", m_kept); }

private:
    QByteArray m_kept;
};

// The link writes the help page where its address points when it is first opened, not
// before, and writes it again when what is there is not the page (an older version, a
// damaged file).
TEST(WebLink, WritesTheHelpPageWhenOpenedAndRefreshesAStaleOne) {
    TemporaryFolder data;
    const ScopedDataHome dataHome(data.path());
    TErrorRecorder errors;
    TEditorHarness editor;
    const std::string page =
        QUrl(QString::fromStdString(HelpPageAddress())).toLocalFile().toStdString();
    ASSERT_THAT(page, StartsWith(data.path() + "/"));
    EXPECT_FALSE(std::filesystem::exists(page));

    QTest::mouseClick(editor.form().Controls().Label14, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(page), kHelpPageHtml);

    WriteFileBytes(page, "an older help page");
    QTest::mouseClick(editor.form().Controls().Label14, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(page), kHelpPageHtml);
    EXPECT_THAT(editor.openedAddresses, ElementsAre(HelpPageAddress(), HelpPageAddress()));
    EXPECT_THAT(errors.messages, IsEmpty());
}

// The window of a presentation's start opens no dictionary: the presentation process shows no
// text that spelling would mark, and a dictionary costs a good part of the start. The editor's
// window opens one as soon as it shows, and so does a start window that turns into the editor
// because its script cannot be read.
TEST(PresentationMode, TheStartWindowOpensNoDictionary) {
    TemporaryFolder folder;
    const std::string script = FilePathIn(folder, "talk.tpt").toStdString();
    WriteFileBytes(script,
                   "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                   "[@$00FFFFFF  !]Hi[!SECTIONEND@]\r\n");
    struct Case {
        const char* name;
        std::optional<std::string> presented;
        bool opensDictionary;
    } cases[] = {
        {"editor", std::nullopt, true},
        {"presentation", script, false},
        {"presentation of a missing file", FilePathIn(folder, "missing.tpt").toStdString(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TErrorRecorder errors;
        bool handedOver = false;
        TFormDialog form;
        if (c.presented) {
            form.PresentOnShow(*c.presented,
                               [&](const TScriptSettings&, StringList) { handedOver = true; });
        }
        form.show();
        if (c.opensDictionary) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return form.Aids().Spell().Decided(); }, 30000));
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return handedOver; }, 30000));
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.Aids().Spell().Decided()) << "the start window opened a dictionary";
    }
}

// In presentation mode the shown window reads the script and hands its settings and run section
// to the presentation, on its own timer; a script that cannot be read is reported instead.
TEST(PresentationMode, TheShownWindowHandsTheScriptToThePresentation) {
    TemporaryFolder folder;
    const std::string script = FilePathIn(folder, "talk.tpt").toStdString();
    WriteFileBytes(script,
                   "255\r\n0\r\n64\r\n3\r\n1\r\n1\r\n0\r\n40\r\n7\r\n"
                   "[@$000000FF  !]Hi[!SECTIONEND@]\r\n");
    // Older tools wrote the system code page, Windows-1252; the presentation gets UTF-8.
    const std::string legacy = FilePathIn(folder, "legacy.tpt").toStdString();
    WriteFileBytes(legacy,
                   "255\r\n0\r\n64\r\n3\r\n1\r\n1\r\n0\r\n40\r\n7\r\n"
                   "[@$000000FF  !]\x93Hi\x94[!SECTIONEND@]\r\n");
    struct Case {
        const char* name;
        std::string path;
        bool presents;
        std::string runs;
    } cases[] = {{"script", script, true, "[@$000000FF  !]Hi[!SECTIONEND@]"},
                 {"Windows-1252 script", legacy, true,
                  "[@$000000FF  !]\xE2\x80\x9CHi\xE2\x80\x9D[!SECTIONEND@]"},
                 {"missing file", FilePathIn(folder, "missing.tpt").toStdString(), false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TErrorRecorder errors;
        struct Call {
            TScriptSettings settings;
            StringList runSection;
        };
        std::vector<Call> calls;
        TFormDialog form;
        form.PresentOnShow(c.path,
                           [&calls](const TScriptSettings& settings, StringList runSection) {
                               calls.push_back({settings, std::move(runSection)});
                           });
        form.show();

        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !calls.empty() || !errors.messages.empty(); }, 30000));
        if (!c.presents) {
            EXPECT_THAT(calls, IsEmpty());
            EXPECT_THAT(errors.messages, ElementsAre(HasSubstr(c.path)));
            continue;
        }
        EXPECT_THAT(errors.messages, IsEmpty());
        ASSERT_EQ(calls.size(), 1u);
        const TScriptSettings& settings = calls[0].settings;
        EXPECT_EQ(settings.BackColor, 255);
        EXPECT_EQ(settings.FontSize, 64);
        EXPECT_EQ(settings.SpeedKey, '3');
        EXPECT_TRUE(settings.Centered && settings.FlipHorizontal && !settings.FlipVertical);
        EXPECT_EQ(settings.LeftMargin, 40);
        EXPECT_EQ(settings.RightMargin, 7);
        EXPECT_THAT(calls[0].runSection, ElementsAre(c.runs));
    }
}

}  // namespace
