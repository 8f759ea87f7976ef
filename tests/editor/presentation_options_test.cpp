/*
 * Tests the presentation options: their defaults, saving to and loading from user settings, and
 * how odd stored values read back. They also cover the options dialog and the two ways the editor
 * opens it. Each test points the user-scope settings at its own temporary folder before any of
 * them are touched. The dialog tests build a PresentationOptionsDialog from a list of screens and
 * a starting PresentationOptions, drive its widgets and compare Options() with what was chosen.
 * The editor tests open the dialog through the window. Only OK saves; Cancel leaves the stored
 * options as they were.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <stdexcept>

#include "editor/options/microphone_level.h"
#include "editor/options/presentation_options_dialog.h"
#include "script/presentation_options.h"
#include "speech/microphone_source.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Two screens given to the dialog. The second starts where the first ends (x 1920). The dialog
// lists each by name and size, as "HDMI-1 (1280 × 720)".
const OutputScreen kLaptop{"eDP-1", 0, 0, 1920, 1080, true};
const OutputScreen kGlass{"HDMI-1", 1920, 0, 1280, 720, false};

// Every test keeps the user's settings in a folder of its own, never the real ones.
class PresentationOptionsTest : public ::testing::Test {
protected:
    // Set in the constructor so that it is in force before the test body runs. All settings of the
    // native format and user scope, including the "Lumacue Pro" ones the tests open directly, then
    // live under m_folder.
    PresentationOptionsTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_folder.path()));
    }

    // The texts of a combo box in order, so a whole list compares in one EXPECT_EQ.
    static std::vector<std::string> Items(const QComboBox& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.count(); ++i) items.push_back(list.itemText(i).toStdString());
        return items;
    }

    TemporaryFolder m_folder;
};

// Options fields in aggregate order, as the tests build them: screen, reading cue, cue height
// percent, countdown, countdown seconds, clock corner, markers, voice follow, microphone. The
// fields after these are set by name. Enum values are stored as words, such as "bottomLeft" and
// "timeLeft", under the "presentation/" keys.
TEST_F(PresentationOptionsTest, DefaultsSaveAndLoadBack) {
    EXPECT_EQ(LoadPresentationOptions(), PresentationOptions{});
    EXPECT_EQ(PresentationOptions{}.readingCue, false);
    // The talent's picture stays plain unless the user turns an aid on.
    EXPECT_EQ(PresentationOptions{}.countdown, false);
    EXPECT_EQ(PresentationOptions{}.clock, ClockCorner::kOff);
    EXPECT_EQ(PresentationOptions{}.markers, MarkerDisplay::kAsTyped);
    EXPECT_EQ(PresentationOptions{}.voiceFollow, false);
    // The speed is the script's key's until the user asks for a pace; 160 is offered then.
    EXPECT_EQ(PresentationOptions{}.readingPace, false);
    EXPECT_EQ(PresentationOptions{}.readingPaceWordsPerMinute, 160);
    EXPECT_EQ(PresentationOptions{}.fitToTarget, false);
    EXPECT_EQ(PresentationOptions{}.firstLineAtReadingLine, false);
    EXPECT_EQ(PresentationOptions{}.progress, ProgressDisplay::kOff);
    PresentationOptions chosen{"HDMI-1",
                               true,
                               45,
                               true,
                               5,
                               ClockCorner::kBottomLeft,
                               MarkerDisplay::kHidden,
                               true,
                               "Headset microphone"};
    chosen.readingPace = true;
    chosen.readingPaceWordsPerMinute = 175;
    chosen.fitToTarget = true;
    chosen.firstLineAtReadingLine = true;
    chosen.progress = ProgressDisplay::kTimeLeft;
    SavePresentationOptions(chosen);
    EXPECT_EQ(LoadPresentationOptions(), chosen);
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Lumacue Pro",
                             "Lumacue Pro");
    EXPECT_EQ(settings.value("presentation/screen").toString(), "HDMI-1");
    EXPECT_EQ(settings.value("presentation/clockCorner").toString(), "bottomLeft");
    EXPECT_EQ(settings.value("presentation/markers").toString(), "hidden");
    EXPECT_EQ(settings.value("presentation/voiceFollow").toBool(), true);
    EXPECT_EQ(settings.value("presentation/microphone").toString(), "Headset microphone");
    EXPECT_EQ(settings.value("presentation/readingPaceWordsPerMinute").toInt(), 175);
    EXPECT_EQ(settings.value("presentation/progress").toString(), "timeLeft");
}

// The settings path names a plain file, so no settings folder can be made under it. The save must
// throw runtime_error rather than lose the options silently.
TEST_F(PresentationOptionsTest, ASaveThatCannotBeWrittenIsReported) {
    // A folder that cannot exist: its parent is a file.
    QFile blocker(QString::fromStdString(m_folder.File("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker.fileName());
    EXPECT_THROW(SavePresentationOptions({"HDMI-1", true, 45}), std::runtime_error);
}

// The cue height is clamped to 0..100: 250 reads as 100 and -3 as 0. A numeric string like "60" is
// taken as its number, and text or a missing value reads as the default 33.
TEST_F(PresentationOptionsTest, OddStoredValuesReadAsTheNearestAllowedOne) {
    struct Case {
        QVariant stored;
        int32_t expected;
    } cases[] = {{250, 100}, {-3, 0}, {"abc", 33}, {QVariant(), 33}, {"60", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Lumacue Pro",
                               "Lumacue Pro");
            settings.setValue("presentation/readingCueHeightPercent", c.stored);
        }
        EXPECT_EQ(LoadPresentationOptions().readingCueHeightPercent, c.expected);
    }
}

// Each case clears the settings and stores one key, so the expected options differ from the
// defaults in that field alone. Numbers are clamped: countdown 99 reads as 10, 0 as 1, pace 5000
// as 600 and 3 as 40. Enum words must match exactly: "Hidden" and "Bar" fall back to the default.
// So does an integer for the clock corner. The string "true" reads as true.
TEST_F(PresentationOptionsTest, OddStoredAidsReadAsTheNearestAllowedOrTheDefault) {
    struct Case {
        const char* key;
        QVariant stored;
        PresentationOptions expected;
    };
    // Builds default options and applies one change to them, so each expected value names only the
    // field it changes.
    const auto with = [](auto change) {
        PresentationOptions options;
        change(options);
        return options;
    };
    const Case cases[] = {
        {"presentation/countdownSeconds", 99,
         with([](PresentationOptions& o) { o.countdownSeconds = 10; })},
        {"presentation/countdownSeconds", 0,
         with([](PresentationOptions& o) { o.countdownSeconds = 1; })},
        {"presentation/countdownSeconds", "soon", PresentationOptions{}},
        {"presentation/clockCorner", "topRight",
         with([](PresentationOptions& o) { o.clock = ClockCorner::kTopRight; })},
        {"presentation/clockCorner", "middle", PresentationOptions{}},
        {"presentation/clockCorner", 2, PresentationOptions{}},
        {"presentation/markers", "dimmed",
         with([](PresentationOptions& o) { o.markers = MarkerDisplay::kDimmed; })},
        {"presentation/markers", "Hidden", PresentationOptions{}},
        {"presentation/countdown", "true",
         with([](PresentationOptions& o) { o.countdown = true; })},
        {"presentation/voiceFollow", "true",
         with([](PresentationOptions& o) { o.voiceFollow = true; })},
        {"presentation/voiceFollow", "false", PresentationOptions{}},
        {"presentation/readingPace", "true",
         with([](PresentationOptions& o) { o.readingPace = true; })},
        {"presentation/readingPaceWordsPerMinute", 5000,
         with([](PresentationOptions& o) { o.readingPaceWordsPerMinute = 600; })},
        {"presentation/readingPaceWordsPerMinute", 3,
         with([](PresentationOptions& o) { o.readingPaceWordsPerMinute = 40; })},
        {"presentation/readingPaceWordsPerMinute", "fast", PresentationOptions{}},
        {"presentation/fitToTarget", "true",
         with([](PresentationOptions& o) { o.fitToTarget = true; })},
        {"presentation/firstLineAtReadingLine", "true",
         with([](PresentationOptions& o) { o.firstLineAtReadingLine = true; })},
        {"presentation/progress", "bar",
         with([](PresentationOptions& o) { o.progress = ProgressDisplay::kBar; })},
        {"presentation/progress", "Bar", PresentationOptions{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        {
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Lumacue Pro",
                               "Lumacue Pro");
            settings.clear();
            settings.setValue(c.key, c.stored);
        }
        EXPECT_EQ(LoadPresentationOptions(), c.expected);
    }
}

// The list is always "Primary screen" followed by the given screens. An empty screen name selects
// index 0. A stored screen that is not connected is appended, marked "(not connected)", and
// selected. This way Options() gives back the starting options unchanged. The cue height,
// countdown seconds and microphone widgets are enabled only while their option is on.
TEST_F(PresentationOptionsTest, DialogListsTheScreensAndGivesBackTheChoices) {
    struct Case {
        const char* name;
        PresentationOptions start;
        std::vector<std::string> items;
        int current;
    };
    const std::vector<Case> cases = {
        {"primary", {}, {"Primary screen", "eDP-1 (1920 × 1080)", "HDMI-1 (1280 × 720)"}, 0},
        {"named",
         {"HDMI-1", true, 20},
         {"Primary screen", "eDP-1 (1920 × 1080)", "HDMI-1 (1280 × 720)"},
         2},
        {"aids on",
         {"HDMI-1", false, 33, true, 7, ClockCorner::kBottomRight, MarkerDisplay::kHidden},
         {"Primary screen", "eDP-1 (1920 × 1080)", "HDMI-1 (1280 × 720)"},
         2},
        {"voice follow with a microphone gone",
         {"", false, 33, false, 3, ClockCorner::kOff, MarkerDisplay::kAsTyped, true, "USB mic"},
         {"Primary screen", "eDP-1 (1920 × 1080)", "HDMI-1 (1280 × 720)"},
         0},
        {"not connected",
         {"VGA-1", false, 33},
         {"Primary screen", "eDP-1 (1920 × 1080)", "HDMI-1 (1280 × 720)", "VGA-1 (not connected)"},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresentationOptionsDialog dialog({kLaptop, kGlass}, c.start);
        EXPECT_EQ(Items(*dialog.screenList), c.items);
        EXPECT_EQ(dialog.screenList->currentIndex(), c.current);
        EXPECT_EQ(dialog.Options(), c.start);
        EXPECT_EQ(dialog.readingCueHeight->isEnabled(), c.start.readingCue);
        EXPECT_EQ(dialog.countdownSeconds->isEnabled(), c.start.countdown);
        EXPECT_EQ(dialog.microphone->isEnabled(), c.start.voiceFollow);
    }
    {
        // A microphone that is not there stays chosen, marked so.
        PresentationOptionsDialog dialog({}, {"", false, 33, false, 3, ClockCorner::kOff,
                                              MarkerDisplay::kAsTyped, true, "USB mic"});
        EXPECT_EQ(dialog.microphone->currentText(), "USB mic (not connected)");
        EXPECT_EQ(dialog.microphone->itemText(0), "Default microphone");
        // Turning voice follow off disables the microphone list but keeps the chosen name in
        // Options, so turning it on again restores it.
        dialog.voiceFollow->click();
        EXPECT_FALSE(dialog.microphone->isEnabled());
        EXPECT_FALSE(dialog.Options().voiceFollow);
        EXPECT_EQ(dialog.Options().microphone, "USB mic");
    }

    // Only the widgets touched here change. Every other field stays at its default, which is why
    // each comparison with a short aggregate holds.
    PresentationOptionsDialog dialog({kLaptop, kGlass}, {});
    dialog.screenList->setCurrentIndex(2);
    dialog.readingCue->click();
    EXPECT_TRUE(dialog.readingCueHeight->isEnabled());
    dialog.readingCueHeight->setValue(40);
    EXPECT_EQ(dialog.Options(), (PresentationOptions{"HDMI-1", true, 40}));
    EXPECT_FALSE(dialog.countdownSeconds->isEnabled());
    dialog.countdown->click();
    EXPECT_TRUE(dialog.countdownSeconds->isEnabled());
    dialog.countdownSeconds->setValue(5);
    dialog.clock->setCurrentIndex(dialog.clock->findText("Top right"));
    dialog.markers->setCurrentIndex(dialog.markers->findText("Dimmed"));
    EXPECT_EQ(dialog.Options(),
              (PresentationOptions{"HDMI-1", true, 40, true, 5, ClockCorner::kTopRight,
                                   MarkerDisplay::kDimmed}));
    // The pace's number is there to set once the pace is chosen.
    EXPECT_FALSE(dialog.readingPaceWordsPerMinute->isEnabled());
    // The pace widget shows the offered 160 while disabled, so it is already filled in when the
    // pace is turned on.
    EXPECT_EQ(dialog.readingPaceWordsPerMinute->value(), 160);
    dialog.readingPace->click();
    EXPECT_TRUE(dialog.readingPaceWordsPerMinute->isEnabled());
    dialog.readingPaceWordsPerMinute->setValue(150);
    dialog.fitToTarget->click();
    dialog.firstLineAtReadingLine->click();
    dialog.progress->setCurrentIndex(dialog.progress->findText("Progress bar"));
    const PresentationOptions options = dialog.Options();
    EXPECT_TRUE(options.readingPace);
    EXPECT_EQ(options.readingPaceWordsPerMinute, 150);
    EXPECT_TRUE(options.fitToTarget);
    EXPECT_TRUE(options.firstLineAtReadingLine);
    EXPECT_EQ(options.progress, ProgressDisplay::kBar);
    // Every key of the presentation is summed up.
    for (const char* key : {"0 … 9", "Up / Down", "wheel", "Page Down", "Page Up", "Home", "End",
                            "B or .", "Space", "F5", "left button", "U / D", "] / [",
                            "Shift+Page Down / Up", "g, a slug, Enter", "V", "Esc"}) {
        // Checks substrings of the keys help text, so its wording around each key can change
        // freely.
        EXPECT_THAT(dialog.keys->text().toStdString(), HasSubstr(key));
    }
}

// The dialog is created as a child of the window, so it is found there once it has been opened.
PresentationOptionsDialog* OpenDialogOf(QWidget& window) {
    return window.findChild<PresentationOptionsDialog*>();
}

// Without a microphone to listen to (no sound server here), the dialog says why in words under
// the level meter while voice follow is chosen, not only in the meter's tooltip.
TEST_F(PresentationOptionsTest, WithoutAMicrophoneTheDialogSaysWhyInWords) {
    // The explanation only appears when no microphone is found, so on a machine with inputs this
    // test has nothing to check.
    if (!MicrophoneNames().empty()) GTEST_SKIP() << "a sound server with inputs runs here";
    PresentationOptions options;
    options.voiceFollow = true;
    PresentationOptionsDialog dialog({}, options);
    dialog.show();
    // isVisible is false for widgets of a window never shown, so the dialog must be shown and
    // exposed before the label's visibility means anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.microphoneProblem->isVisible());
    EXPECT_EQ(dialog.microphoneProblem->text(),
              "No microphone was found, or no sound server is running.");
    // The words under the meter repeat the meter's tooltip exactly.
    EXPECT_EQ(dialog.microphoneProblem->text(), dialog.microphoneLevel->toolTip());

    dialog.voiceFollow->click();  // off: nothing to listen to, nothing to explain
    EXPECT_FALSE(dialog.microphoneProblem->isVisible());
    dialog.voiceFollow->click();
    EXPECT_TRUE(dialog.microphoneProblem->isVisible());
}

// The text box has focus, so the shortcut must be caught before the edit takes it as a typed
// comma; the unchanged text checks this. Pressing OK saves only the changed fields: the screen
// stays empty (primary) and the cue is on at 25.
TEST_F(PresentationOptionsTest, CtrlCommaInTheEditorOpensTheDialogAndOkSaves) {
    TEditorHarness editor;
    editor.form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.form()));
    editor.form().Controls().MmoText->setFocus();
    const QString text = editor.form().Controls().MmoText->toPlainText();
    QTest::keyClick(editor.form().Controls().MmoText, Qt::Key_Comma, Qt::ControlModifier);
    PresentationOptionsDialog* dialog = OpenDialogOf(editor.form());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Presentation options");
    EXPECT_EQ(editor.form().Controls().MmoText->toPlainText(), text)
        << "the key went into the text";

    dialog->readingCue->click();
    dialog->readingCueHeight->setValue(25);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(LoadPresentationOptions(), (PresentationOptions{"", true, 25}));
}

// Options saved beforehand show that the dialog starts from the stored ones and that Cancel writes
// nothing. The context menu is requested by emitting the signal directly, at a point inside the
// button. It holds two actions, and the first opens the dialog.
TEST_F(PresentationOptionsTest, StartButtonContextMenuOpensTheDialogAndCancelKeepsTheSettings) {
    SavePresentationOptions({"HDMI-1", false, 50});
    TEditorHarness editor;
    QPushButton* start = editor.form().Controls().BtnStart;
    const QRect startPlace = start->geometry();
    emit start->customContextMenuRequested(QPoint(5, 5));
    auto* menu = start->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Presentation options...");
    EXPECT_EQ(menu->actions()[1]->text(), "Remote control...");
    menu->actions()[0]->trigger();
    PresentationOptionsDialog* dialog = OpenDialogOf(editor.form());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Options().screenName, "HDMI-1");
    dialog->readingCue->click();
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(LoadPresentationOptions(), (PresentationOptions{"HDMI-1", false, 50}));
    // Nothing was launched and Start stays where it was.
    EXPECT_TRUE(editor.launches.empty());
    EXPECT_EQ(start->geometry(), startPlace);
    EXPECT_EQ(start->text(), "Start >");
}

}  // namespace
