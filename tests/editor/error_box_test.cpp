// The error box itself: what it shows, and how each of its buttons goes on. End Program must
// end the program whether or not the event loop runs yet: an error while the window is first
// shown comes before it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>

#include "editor/widgets/error_box.h"

namespace {

using ::testing::ElementsAre;

struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

// Once the box is up, notes what it shows and clicks the button captioned `answer`.
void AnswerTheBoxWith(const QString& answer, ShownBox* shown = nullptr) {
    QTimer::singleShot(0, [answer, shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no error box";
            return;
        }
        QAbstractButton* chosen = nullptr;
        QStringList captions;
        for (QAbstractButton* button : box->buttons()) {
            captions << button->text();
            if (button->text() == answer) chosen = button;
        }
        if (shown != nullptr) *shown = {box->windowTitle(), box->text(), captions};
        if (chosen == nullptr) {
            ADD_FAILURE() << "no button " << answer.toStdString();
            box->reject();
            return;
        }
        chosen->click();
    });
}

TEST(ErrorBox, ContinueGoesOnWithTheProgram) {
    ShownBox shown;
    AnswerTheBoxWith("Continue", &shown);
    ShowError("The file could not be read.");
    EXPECT_EQ(shown.text, "The file could not be read.");
    EXPECT_EQ(shown.title, QApplication::applicationDisplayName());
    EXPECT_THAT(shown.buttons, testing::UnorderedElementsAre("Continue", "End Program"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

using ErrorBoxDeathTest = ::testing::Test;

TEST_F(ErrorBoxDeathTest, EndProgramBeforeTheEventLoopRunsEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AnswerTheBoxWith("End Program");
            ShowError("The window could not be shown.");
            std::_Exit(3);  // reached only when End Program did not end the process
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ErrorBoxDeathTest, EndProgramInTheEventLoopEndsTheLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The loop ends with code 0 and the program after it runs on; here it exits with 7 to show
    // that it got there.
    EXPECT_EXIT(
        {
            QTimer::singleShot(0, [] {
                AnswerTheBoxWith("End Program");
                ShowError("A command failed.");
            });
            std::_Exit(QApplication::exec() == 0 ? 7 : 8);
        },
        testing::ExitedWithCode(7), "");
}

}  // namespace
