// The Qt prompts themselves: what the question box and the file dialogs offer. Each test acts
// on the modal window from a timer, as the user would, while the prompt waits for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "editor/widgets/user_prompts.h"
#include "tests/editor/editor_test_support.h"

namespace {

// Runs `act` on the modal window once the prompt has shown it.
template <class Window>
void WhenShown(std::function<void(Window*)> act) {
    // The lambda is only queued here. It runs once the event loop turns, and that happens inside
    // the modal loop the prompt opens, so the window is already up when it looks for it. `act` is
    // captured by value because WhenShown returns before the lambda runs.
    QTimer::singleShot(0, [act] {
        // activeModalWidget gives the topmost modal window. qobject_cast turns it into null when
        // no modal window is open or when it is of another kind than `Window`.
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            // ADD_FAILURE marks the test failed but does not end it, so the rest of the test still
            // reports its own checks.
            ADD_FAILURE() << "no modal window of the expected kind";
            return;
        }
        // The answer is given from inside the prompt's own event loop, so the prompt's call
        // returns only after `act` has closed the window.
        act(window);
    });
}

// Qt's own file dialog names its file name field "fileNameEdit". When that field cannot be found,
// the marker text is returned so that a test expecting an empty name fails instead of passing.
QString NameField(QFileDialog* dialog) {
    const auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    return field != nullptr ? field->text() : "<no name field>";
}

// Enter is expected to give Yes because Yes is the default button, and Esc to give Cancel. Each
// case answers a newly made box.
TEST(UserPrompts, TheQuestionOffersYesNoCancelWithYesAsDefaultAndEscAsCancel) {
    // `answer` acts on the box the way a user would, and `expected` is what AskSaveText must
    // return after that answer.
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        TSaveAnswer expected;
    } cases[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, TSaveAnswer::Yes},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, TSaveAnswer::No},
        {"Cancel", [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); },
         TSaveAnswer::Cancel},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, TSaveAnswer::Yes},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
         TSaveAnswer::Cancel},
    };
    // Each case makes its own parent and prompts, so an answer given in one case cannot leave
    // anything behind for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        TDialogPrompts prompts(&parent);
        QString text;
        // These values are read while the box is open, because the box is gone by the time
        // AskSaveText returns. NoIcon and nullptr are starting values that the box's own values
        // overwrite.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QPushButton* defaultButton = nullptr;
        QAbstractButton* yesButton = nullptr;
        // Capturing by reference works because the lambda runs during AskSaveText, while these
        // locals still exist.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            defaultButton = box->defaultButton();
            yesButton = box->button(QMessageBox::Yes);
            c.answer(box);
        });

        // AskSaveText blocks in the box's modal loop. The queued lambda records the box's settings
        // and answers it, and then the answer comes back as a TSaveAnswer.
        EXPECT_EQ(prompts.AskSaveText(), c.expected);
        EXPECT_EQ(text, "Text is not saved, do you want to save it now?");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Both pointers are read from the same box, so this holds only when the button that Enter
        // presses is the Yes button.
        EXPECT_EQ(defaultButton, yesButton);
    }
}

// The end-marker and run-header questions: Yes saves, No and Esc do not.
TEST(UserPrompts, TheMarkerQuestionsOfferYesAndNoWithNoForEsc) {
    // `ask` points to a member function, so both questions run through the same three answers.
    struct Question {
        const char* name;
        bool (TDialogPrompts::*ask)();
        QString text;
    } questions[] = {
        {"end marker", &TDialogPrompts::AskSaveDespiteEndMarker,
         "The text contains \"[!SECTIONEND@]\", which the script format cannot store; the text "
         "after it will be lost when the file is loaded again. Save anyway?"},
        {"run header", &TDialogPrompts::AskSaveDespiteRunHeader,
         "The text contains \"[@$\", which the presentation reads as the start of a colour mark; "
         "it will not show these three characters and the twelve after them. Save anyway?"},
    };
    // `expected` is the bool the question returns: true means save anyway.
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool expected;
    } cases[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    // Two questions times three answers gives six runs, each with a new parent and prompts.
    for (const Question& q : questions) {
        for (const Case& c : cases) {
            // The trace names both parts, for example "run header, Esc", so a failure shows which
            // pair broke.
            SCOPED_TRACE(std::string(q.name) + ", " + c.name);
            QWidget parent;
            TDialogPrompts prompts(&parent);
            QString text;
            QMessageBox::StandardButtons buttons;
            WhenShown<QMessageBox>([&](QMessageBox* box) {
                text = box->text();
                buttons = box->standardButtons();
                c.answer(box);
            });

            // The parentheses around `prompts.*q.ask` are needed because `.*` binds more loosely
            // than the call.
            EXPECT_EQ((prompts.*q.ask)(), c.expected);
            EXPECT_EQ(text, q.text);
            // Only Yes and No are offered. There is no Cancel button, yet Esc must still give
            // false, as the Esc case shows.
            EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        }
    }
}

// The notice only informs, so its single Ok button is clicked and nothing is returned.
TEST(UserPrompts, TheNotUtf8NoticeNamesTheFile) {
    QWidget parent;
    TDialogPrompts prompts(&parent);
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        // Clicking Ok ends the modal loop, which lets TellNotUtf8 return so that the text can be
        // checked.
        box->button(QMessageBox::Ok)->click();
    });
    // The path is shown as passed, at the start of the text.
    prompts.TellNotUtf8("/media/scripts/talk.tpt");
    EXPECT_EQ(text,
              "/media/scripts/talk.tpt is not UTF-8 text; it was read as Windows-1252 and "
              "will be saved as UTF-8");
}

// One prompts object is used for both names. This shows that even after "talk" was chosen, the
// next Save as starts with an empty name field.
TEST(UserPrompts, SaveAsOpensWithoutANameAndAddsTheScriptSuffix) {
    TemporaryFolder folder;
    QWidget parent;
    TDialogPrompts prompts(&parent);
    for (const char* name : {"talk", "second"}) {
        SCOPED_TRACE(name);
        QStringList filters;
        QString suffix;
        QString offeredName;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            offeredName = NameField(dialog);
            // The name is selected without a suffix. The dialog's default suffix "tpt" turns
            // "talk" into "talk.tpt", which is the path the prompt must return.
            dialog->selectFile(FilePathIn(folder, name));
            QMetaObject::invokeMethod(dialog, "accept");
        });

        // FilePathIn builds the expected full path inside the temporary folder. The name plus
        // ".tpt" is what the default suffix should produce.
        EXPECT_EQ(prompts.ChooseScriptToSave(), FilePathIn(folder, QString(name) + ".tpt"));
        EXPECT_EQ(filters, QStringList{"Text (*.tpt)"});
        EXPECT_EQ(suffix, "tpt");
        EXPECT_EQ(offeredName, "");
    }
}

// A Load, then a cancelled Save as, then a second Load that must offer the file the first Load
// took, in the folder it was in.
TEST(UserPrompts, LoadOffersTheNameLastChosenThere) {
    TemporaryFolder folder;
    const QString script = FilePathIn(folder, "talk.tpt");
    // An empty file is written so that the dialog has a real file to select.
    WriteFileBytes(script.toStdString(), "");
    QWidget parent;
    TDialogPrompts prompts(&parent);

    QStringList filters;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        dialog->selectFile(script);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(prompts.ChooseScriptToOpen(), script);
    // The filters must appear in this order, with the script type first and "All files (*)" last.
    EXPECT_EQ(filters,
              (QStringList{"Text (*.tpt)", "Plain text (*.txt)", "Markdown (*.md *.markdown)",
                           "Documents (*.docx *.odt *.rtf *.pdf *.pptx *.odp)", "All files (*)"}));

    // A Save as in between does not change what Load offers; cancelling returns nothing.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // A rejected dialog makes ChooseScriptToSave return nullopt. A Save as placed here must not
    // change what the next Load offers.
    EXPECT_EQ(prompts.ChooseScriptToSave(), std::nullopt);
    QString offeredName;
    QString offeredFolder;
    // The second Load is only inspected and then rejected. What it offers is read before the
    // reject closes it.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        offeredName = NameField(dialog);
        offeredFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(prompts.ChooseScriptToOpen(), std::nullopt);
    // The name field is filled with the bare file name, not the full path. The folder check below
    // covers the path.
    EXPECT_EQ(offeredName, "talk.tpt");
    // Both sides go through QDir::absolutePath, so only the folder itself is compared and not how
    // its path is written.
    EXPECT_EQ(offeredFolder, QDir(QString::fromStdString(folder.path())).absolutePath());
}

// A script may be named without the script suffix: a name typed into Load's dialog opens the
// file of that name, and gets the suffix only when no such file exists but one with it does.
TEST(UserPrompts, LoadTakesANameAsTypedWhenSuchAFileExists) {
    // There are three files: one with no suffix, one with ".tpt", and one with another suffix.
    TemporaryFolder folder;
    for (const char* name : {"talk", "second.tpt", "notes.markdown"}) {
        WriteFileBytes(folder.File(name), "");
    }
    struct Case {
        const char* typed;
        const char* chosen;
    } cases[] = {{"talk", "talk"}, {"second", "second.tpt"}, {"notes.markdown", "notes.markdown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget parent;
        TDialogPrompts prompts(&parent);
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            // The folder is set before the name is typed, so the typed name is resolved in the
            // temporary folder.
            dialog->setDirectory(QString::fromStdString(folder.path()));
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            // An ASSERT inside the lambda leaves only the lambda, not the test.
            ASSERT_NE(field, nullptr);
            field->setText(c.typed);
            // A "file not found" box would hold the dialog: it is closed, and so is the dialog.
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    box->reject();
                }
            });
            // accept checks the typed name against the folder. It closes the dialog only when it
            // takes the name.
            QMetaObject::invokeMethod(dialog, "accept");
            // If the dialog is still open, the name was refused. Rejecting it lets
            // ChooseScriptToOpen return, and the expectation below then fails.
            if (dialog->isVisible()) dialog->reject();
        });

        EXPECT_EQ(prompts.ChooseScriptToOpen(), FilePathIn(folder, c.chosen));
    }
}

// "Overwrite" has no standard-button value, so it is found by its text. Enter must give false,
// which means Overwrite is not what Enter presses.
TEST(UserPrompts, TheChangedFileQuestionOffersOverwriteAndCancelWithCancelForEsc) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool overwrite;
    } cases[] = {
        {"Overwrite",
         [](QMessageBox* box) {
             // Every button is checked against the text "Overwrite", and the one that matches is
             // clicked.
             for (QAbstractButton* button : box->buttons()) {
                 if (button->text() == "Overwrite") button->click();
             }
         },
         true},
        {"Cancel", [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, false},
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        TDialogPrompts prompts(&parent);
        QString text;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            c.answer(box);
        });

        // AskOverwriteChangedFile returns true only for Overwrite. The path passed in appears at
        // the start of the question.
        EXPECT_EQ(prompts.AskOverwriteChangedFile("/srv/talk.tpt"), c.overwrite);
        EXPECT_EQ(text, "/srv/talk.tpt was changed by another program since you loaded it.");
    }
}

// The notice leaves the window usable; Reload runs only after it has gone.
TEST(UserPrompts, TheChangedOnDiskNoticeDoesNotWaitAndOffersReload) {
    // The parent is shown so the notice can be visible as its child while nothing modal is open.
    QWidget parent;
    parent.show();
    TDialogPrompts prompts(&parent);
    int reloads = 0;

    // ShowChangedOnDisk returns right away, so the notice is looked for directly instead of
    // through WhenShown.
    prompts.ShowChangedOnDisk("/srv/talk.tpt", [&] { ++reloads; });

    // The notice is a child of the parent, which is how it is found without a modal loop.
    auto* notice = parent.findChild<QMessageBox*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    // No modal window means the editor window keeps taking input while the notice is up.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_THAT(notice->text().toStdString(), testing::StartsWith("/srv/talk.tpt was changed "
                                                                  "by another program."));
    QAbstractButton* reload = nullptr;
    // The Reload button is found by its text, as Overwrite is above.
    for (QAbstractButton* button : notice->buttons()) {
        if (button->text() == "Reload") reload = button;
    }
    ASSERT_NE(reload, nullptr);
    reload->click();
    // qWaitFor keeps processing events until the callback has run once, for up to 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reloads == 1; }, 30000));
    // After Reload the notice must disappear as a child of the parent, not just be hidden.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return parent.findChild<QMessageBox*>() == nullptr; }, 30000));

    // A later notice takes the place of one still shown; hiding takes it away.
    prompts.ShowChangedOnDisk("/srv/talk.tpt", [] {});
    prompts.ShowChangedOnDisk("/srv/talk.tpt", [] {});
    // processEvents lets the second call's replacement take effect. Sending DeferredDelete events
    // then deletes any box given to deleteLater, so the count below sees only the living box.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Two calls in a row leave one notice, not two.
    EXPECT_EQ(parent.findChildren<QMessageBox*>().size(), 1);
    prompts.HideChangedOnDisk();
    // The deletion is flushed again, so a notice that HideChangedOnDisk handed to deleteLater is
    // gone before the count.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(parent.findChildren<QMessageBox*>().isEmpty());
    // The later notices were never answered with Reload, so the count is still 1 from the first
    // notice.
    EXPECT_EQ(reloads, 1);
}

}  // namespace
