// The Qt prompts themselves: what the question box and the file dialogs offer. Each test acts
// on the modal window from a timer, as the user would, while the prompt waits for it.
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

#include "editor/user_prompts.h"
#include "tests/editor/editor_test_support.h"

namespace {

// Runs `act` on the modal window once the prompt has shown it.
template <class Window>
void WhenShown(std::function<void(Window*)> act) {
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) {
            ADD_FAILURE() << "no modal window of the expected kind";
            return;
        }
        act(window);
    });
}

QString NameField(QFileDialog* dialog) {
    const auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    return field != nullptr ? field->text() : "<no name field>";
}

TEST(UserPrompts, TheQuestionOffersYesNoCancelWithYesAsDefaultAndEscAsCancel) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        TDialogPrompts prompts(&parent);
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QPushButton* defaultButton = nullptr;
        QAbstractButton* yesButton = nullptr;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            defaultButton = box->defaultButton();
            yesButton = box->button(QMessageBox::Yes);
            c.answer(box);
        });

        EXPECT_EQ(prompts.AskSaveText(), c.expected);
        EXPECT_EQ(text, "Text is not saved, do you want to save it now?");
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(defaultButton, yesButton);
    }
}

TEST(UserPrompts, TheEndMarkerQuestionOffersYesAndNoWithNoForEsc) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool expected;
    } cases[] = {
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        {"Esc", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        TDialogPrompts prompts(&parent);
        QString text;
        QMessageBox::StandardButtons buttons;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            buttons = box->standardButtons();
            c.answer(box);
        });

        EXPECT_EQ(prompts.AskSaveDespiteEndMarker(), c.expected);
        EXPECT_EQ(text,
                  "The text contains \"[!SECTIONEND@]\", which the script format cannot store; "
                  "the text after it will be lost when the file is loaded again. Save anyway?");
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    }
}

TEST(UserPrompts, TheNotUtf8NoticeNamesTheFile) {
    QWidget parent;
    TDialogPrompts prompts(&parent);
    QString text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    prompts.TellNotUtf8("/media/scripts/talk.tpt");
    EXPECT_EQ(text, QString::fromUtf8("/media/scripts/talk.tpt is not UTF-8 text; characters that "
                                      "cannot be read are shown as \uFFFD and will be saved "
                                      "that way"));
}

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
            dialog->selectFile(FilePathIn(folder, name));
            QMetaObject::invokeMethod(dialog, "accept");
        });

        EXPECT_EQ(prompts.ChooseScriptToSave(), FilePathIn(folder, QString(name) + ".tpt"));
        EXPECT_EQ(filters, QStringList{"Text (*.tpt)"});
        EXPECT_EQ(suffix, "tpt");
        EXPECT_EQ(offeredName, "");
    }
}

TEST(UserPrompts, LoadOffersTheNameLastChosenThere) {
    TemporaryFolder folder;
    const QString script = FilePathIn(folder, "talk.tpt");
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
    EXPECT_EQ(filters, (QStringList{"Text (*.tpt)", "Plain text (*.txt)", "Markdown (*.md)"}));

    // A Save as in between does not change what Load offers; cancelling returns nothing.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(prompts.ChooseScriptToSave(), std::nullopt);
    QString offeredName;
    QString offeredFolder;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        offeredName = NameField(dialog);
        offeredFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_EQ(prompts.ChooseScriptToOpen(), std::nullopt);
    EXPECT_EQ(offeredName, "talk.tpt");
    EXPECT_EQ(offeredFolder, QDir(QString::fromStdString(folder.path())).absolutePath());
}

}  // namespace
