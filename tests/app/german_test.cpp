// The program under a German session (LANG=de_DE.UTF-8, LANGUAGE=de, set by CTest): its own texts
// and Qt's come in German, while the window's established captions stay as they are. The
// machine need not have the German locale generated.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/lumacue_application.h"
#include "app/run_mode.h"
#include "editor/operator/operator_bar.h"
#include "editor/options/presentation_options_dialog.h"
#include "editor/widgets/error_box.h"
#include "editor/widgets/user_prompts.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/find_replace_dialog.h"
#include "editor/writing/reading_time.h"
#include "platform/file_io.h"
#include "presenter/overlay_texts.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/child_process.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

// The texts of the popup menu the text control shows for a right click, as the user sees them.
std::vector<std::string> TextMenuEntries(QTextEdit& edit) {
    // The zero timer reads the menu once it is open and waiting in its own event loop. Closing the
    // menu lets sendEvent return with `shown` filled. If no popup is active when the timer fires,
    // the test fails and the list stays empty.
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "no menu was shown";
            return;
        }
        for (const QAction* action : menu->actions()) {
            // A submenu's entry is shown by its title, as the user sees it.
            const QString text =
                action->menu() != nullptr ? action->menu()->title() : action->text();
            shown.push_back(text.toStdString());
        }
        menu->close();
    });
    // The position is relative to the viewport; the global position is where the menu opens.
    const QPoint place(10, 10);
    QContextMenuEvent click(QContextMenuEvent::Mouse, place, edit.viewport()->mapToGlobal(place));
    QApplication::sendEvent(edit.viewport(), &click);
    return shown;
}

TEST(German, TheSessionLanguageIsGerman) {
    // QLocale() is the default locale, taken here from the session's environment.
    EXPECT_EQ(QLocale().language(), QLocale::German);
}

TEST(German, TheWindowCaptionsStayAsTheyAre) {
    TEditorHarness editor;
    const FormControls& ui = editor.form().Controls();
    const struct {
        const char* what;
        QString shown;
        const char* expected;
    } cases[] = {
        {"window", editor.form().windowTitle(), "Lumacue Pro"},
        {"Start", ui.BtnStart->text(), "Start >"},
        {"New", ui.BtnNew->text(), "New"},
        {"Save as", ui.BtnSaveAs->text(), "Save as..."},
        {"Bold", ui.BtnBold->text(), "Bold"},
        {"group", ui.GroupBox2->title(), "Font and Colors"},
        {"check box", ui.ChkCenter->text(), "Text Centered"},
        {"colour list", ui.CmbBackColor->itemText(0), "Black"},
        {"speed list", ui.CmbSpeed->itemText(5), "5 - Normal"},
        {"note", ui.Label4->text(),
         "* Black and navy backgrounds are represented with much brighter colors to allow "
         "easier editing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown.toStdString(), c.expected);
    }
}

TEST(German, TheUnsavedTextQuestionKeepsItsWordsAndQtNamesTheButtons) {
    QWidget owner;
    TDialogPrompts prompts(&owner);
    QString title;
    QString question;
    std::vector<std::string> buttons;
    // The question box is modal and blocks AskSaveText. The timer fires inside the box's event
    // loop, records its texts, and clicks Cancel so the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no question was asked";
            return;
        }
        title = box->windowTitle();
        question = box->text();
        for (QMessageBox::StandardButton button :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
            // Qt's own button texts; '&' marks the shortcut letter.
            buttons.push_back(box->button(button)->text().toStdString());
        }
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(prompts.AskSaveText(), TSaveAnswer::Cancel);
    EXPECT_EQ(question.toStdString(), "Text is not saved, do you want to save it now?");
    // The question keeps its English words while the title and the buttons come in German.
    EXPECT_EQ(title.toStdString(), "Warnung");
    EXPECT_THAT(buttons, ElementsAre("&Ja", "&Nein", "Abbrechen"));
}

TEST(German, LoadKeepsTheScriptFilterAndTranslatesTheOthers) {
    QWidget owner;
    TDialogPrompts prompts(&owner);
    std::vector<std::string> filters;
    // As with the question, the timer reads the modal file dialog and rejects it, so
    // ChooseScriptToOpen returns no file.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no file dialog was shown";
            return;
        }
        for (const QString& filter : dialog->nameFilters()) filters.push_back(filter.toStdString());
        dialog->reject();
    });
    EXPECT_EQ(prompts.ChooseScriptToOpen(), std::nullopt);
    // The first filter is kept as it is; every other filter is translated.
    EXPECT_THAT(
        filters,
        ElementsAre("Text (*.tpt)", "Reiner Text (*.txt)", "Markdown (*.md *.markdown)",
                    "Dokumente (*.docx *.odt *.rtf *.pdf *.pptx *.odp)", "Alle Dateien (*)"));
}

TEST(German, TheTextMenuIsGermanFromQtAndFromTheProgram) {
    TEditorHarness editor;
    const std::vector<std::string> shown = TextMenuEntries(*editor.form().Controls().MmoText);
    // Qt's own entries, each followed by its keys after a tab.
    EXPECT_THAT(shown, Contains(StartsWith("&Rückgängig")));
    EXPECT_THAT(shown, Contains(StartsWith("Alles auswählen")));
    EXPECT_THAT(shown, Contains("Sprache der Rechtschreibprüfung"));
    // One of the program's own entries, followed by its keys in parentheses.
    EXPECT_THAT(shown, Contains(StartsWith("Marke einfügen (")));
}

TEST(German, TheProgramsOwnWindowsAndMessagesAreGerman) {
    TEditorHarness editor;
    FindReplaceDialog find(editor.form().Controls().MmoText, &editor.form());
    find.ShowReplace();
    OperatorBar bar(&editor.form());
    PresentationOptionsDialog options({}, PresentationOptions{}, &editor.form());
    // The options dialog's Cancel comes from a QDialogButtonBox, so its German text is Qt's.
    const auto* optionButtons = options.findChild<QDialogButtonBox*>();
    ASSERT_NE(optionButtons, nullptr);
    // Worked numbers. 375 words at 150 per minute take 2.5 minutes, shown as 2 min 30 s. 50709 s
    // after midnight is 14:05:09, and 760 s left is 12:40. A pace of 139.6 words a minute rounds
    // to 140.
    const struct {
        const char* what;
        QString shown;
        const char* expected;
    } cases[] = {
        {"replace title", find.windowTitle(), "Ersetzen"},
        {"find next", find.BtnFindNext->text(), "Weitersuchen"},
        {"operator bar", bar.windowTitle(), "Regie"},
        {"slower", bar.SlowerButton()->text(), "Langsamer"},
        {"options title", options.windowTitle(), "Präsentationsoptionen"},
        {"options screen", options.screenList->itemText(0), "Hauptbildschirm"},
        {"options cancel (Qt)", optionButtons->button(QDialogButtonBox::Cancel)->text(),
         "Abbrechen"},
        {"word count", WordCountTip(375),
         "375 Wörter, etwa 2 min 30 s Lesezeit bei 150 Wörtern pro Minute"},
        {"not UTF-8", NotUtf8Notice("rede.tpt"),
         "rede.tpt ist kein UTF-8-Text; die Datei wurde als Windows-1252 gelesen und wird als "
         "UTF-8 gespeichert"},
        {"clock overlay", ClockOverlayWords(50709, 760), "14:05:09  noch 12:40"},
        {"pace overlay", PaceOverlayWords(28, 139.6), "Tempo 28 px/s  140 Wörter/min"},
        {"no display", QString::fromStdString(MissingDisplayMessage([](const char*) {
             // The lookup finds no variable at all, so DISPLAY and WAYLAND_DISPLAY both count as
             // unset.
             return static_cast<const char*>(nullptr);
         })),
         "Lumacue Pro braucht eine grafische Sitzung: Weder DISPLAY noch WAYLAND_DISPLAY ist "
         "gesetzt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown.toStdString(), c.expected);
    }
}

// The program itself, started where there is no display: the message comes before any window.
TEST(German, WithoutADisplayTheProgramSaysSoInGerman) {
    int exitCode = -1;
    // env -i starts the program with only the two language variables, so no display variable can
    // leak in. The path goes in as $1 so the shell neither splits nor expands it. 2>&1 captures
    // output from either stream.
    const std::string said =
        RunCommand({"sh", "-c", "env -i LANG=de_DE.UTF-8 LANGUAGE=de \"$1\" 2>&1", "sh",
                    qEnvironmentVariable("LUMACUE_EXECUTABLE").toStdString()},
                   &exitCode);
    // Exit code 1, and the message is the whole output, so nothing else was printed before it.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(said,
              "Lumacue Pro braucht eine grafische Sitzung: Weder DISPLAY noch WAYLAND_DISPLAY ist "
              "gesetzt.\n");
}

TEST(German, AFileErrorIsToldInGermanWithTheSystemsReason) {
    TErrorRecorder errors;
    Guarded([] { ReadWholeFile("/nonexistent-folder/rede.tpt"); });
    // Exactly one message must reach the recorder from the guarded read of a missing file.
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_THAT(errors.messages.front(),
                StartsWith("Datei kann nicht geöffnet werden: „/nonexistent-folder/rede.tpt“. "));
    // The reason comes from strerror in the same session. The test therefore matches whatever
    // language the C library uses for ENOENT here.
    EXPECT_THAT(errors.messages.front(), EndsWith(std::strerror(ENOENT)));
}

}  // namespace
