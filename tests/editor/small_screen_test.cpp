// Runs on a private X display of the size the test is registered with (LUMACUE_SCREEN_SIZE,
// QT_SCALE_FACTOR): a screen shorter than the editor's design. The window must fit the screen,
// and every control must be reachable by scrolling as a user scrolls, with the wheel (xdotool).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include "editor/window/form_dialog.h"
#include "editor/window/form_layout.h"
#include "tests/support/child_process.h"

namespace {

// Whether the whole control lies within the part of the client area the window shows.
bool FullyInView(const QWidget* control, const QScrollArea* scroller) {
    const QRect place(control->mapTo(scroller->viewport(), QPoint()), control->size());
    return scroller->viewport()->rect().contains(place);
}

// One notch of the real wheel (X buttons 4 up, 5 down) over the window's free space, the gap
// between the text group and the groups on the right, near the top of what is in view.
void TurnWheel(TFormDialog& form, bool down) {
    QWidget* client = form.Controls().ClientArea;
    const QScrollArea* scroller = form.Controls().ClientScroller;
    const int x = form.Controls().GroupBox4->geometry().right() + 8;
    const int y = client->mapFrom(scroller->viewport(), QPoint(0, 10)).y();
    ASSERT_EQ(client->childAt(x, y), nullptr) << "the wheel must turn over free space";
    const QPointF pixel = QPointF(client->mapToGlobal(QPoint(x, y))) * client->devicePixelRatioF();
    RunCommand({"xdotool", "mousemove", std::to_string(qRound(pixel.x())),
                std::to_string(qRound(pixel.y())), "click", down ? "5" : "4"});
}

// Turns the wheel towards the control until it is in view or the window scrolls no further.
bool ScrollIntoView(TFormDialog& form, const QWidget* control) {
    const QScrollBar* bar = form.Controls().ClientScroller->verticalScrollBar();
    for (int turn = 0; turn < 100 && !FullyInView(control, form.Controls().ClientScroller);
         ++turn) {
        const bool below =
            control->mapTo(form.Controls().ClientScroller->viewport(), QPoint()).y() > 0;
        const int before = bar->value();
        TurnWheel(form, below);
        if (!QTest::qWaitFor([&] { return bar->value() != before; }, 10000)) break;
    }
    return FullyInView(control, form.Controls().ClientScroller);
}

TEST(SmallScreen, WindowFitsTheScreenAndScrollsEveryControlIntoView) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(available.height(), kDesignClientSize.height() + kAssumedFrame.top())
        << "meant for a screen too short for the design";

    TFormDialog form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();

    EXPECT_TRUE(available.contains(form.frameGeometry()))
        << "window " << form.frameGeometry().width() << "x" << form.frameGeometry().height()
        << " at " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " on "
        << available.width() << "x" << available.height();
    EXPECT_GE(form.geometry().top(), available.top()) << "the title bar must stay on the screen";

    // The layout is the designed one, scrolled rather than squeezed.
    EXPECT_GE(form.Controls().ClientArea->height(), kMinimumClientSize.height());
    EXPECT_EQ(ClientAreaPlace(form.Controls().BtnStart), QRect(4, 126, 168, 25));

    const std::pair<const char*, const QWidget*> controls[] = {
        {"Start", form.Controls().BtnStart},      {"New", form.Controls().BtnNew},
        {"Italic", form.Controls().BtnItalic},    {"right margin", form.Controls().EdtR},
        {"the link", form.Controls().Label14},    {"Back Color", form.Controls().CmbBackColor},
        {"Start again", form.Controls().BtnStart}};
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ScrollIntoView(form, control));
    }
}

// The help link at the end of the window's tab order: Tab from the text reaches it, and the
// window scrolls it into view.
TEST(SmallScreen, TabReachesTheHelpLinkAndShowsIt) {
    TFormDialog form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Controls().MmoText->setFocus();
    QApplication::processEvents();
    for (int press = 0; press < 40 && QApplication::focusWidget() != form.Controls().Label14;
         ++press) {
        const QWidget* before = QApplication::focusWidget();
        RunCommand({"xdotool", "key", "Tab"});
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != before; }, 10000)) break;
    }
    ASSERT_EQ(QApplication::focusWidget(), form.Controls().Label14) << "Tab never reached the link";
    const QLabel* link = form.Controls().Label14;
    const QScrollArea* scroller = form.Controls().ClientScroller;
    const QRect place(link->mapTo(scroller->viewport(), QPoint()), link->size());
    const int textWidth = link->fontMetrics().horizontalAdvance(link->text());
    const QRect text(place.center().x() - textWidth / 2, place.top(), textWidth, place.height());
    EXPECT_TRUE(scroller->viewport()->rect().contains(text))
        << "link text at " << text.x() << "," << text.y() << " " << text.width() << "x"
        << text.height() << " in a view " << scroller->viewport()->width() << "x"
        << scroller->viewport()->height();
}

}  // namespace
