#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <iterator>

#include "editor/widgets/error_box.h"
#include "editor/window/desktop_actions.h"
#include "editor/window/form_dialog.h"
#include "editor/window/form_layout.h"
#include "tests/editor/editor_test_support.h"

namespace {

// The widgets a container places itself: its visible direct children.
std::vector<const QWidget*> PlacedChildren(const QWidget* container) {
    std::vector<const QWidget*> children;
    for (const QWidget* child :
         container->findChildren<const QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isVisibleTo(container)) children.push_back(child);
    }
    return children;
}

// A window whose Start saves into a scratch folder and launches nothing, and whose errors are
// recorded instead of shown in a box.
class FormWindowTest : public testing::Test {
protected:
    FormWindowTest() {
        m_form.TempScriptFolder = m_folder.path() + "/";
        SetErrorReporter([this](const std::string& message) { m_errors.push_back(message); });
        TDesktopActions actions;
        actions.launch = [this](const std::string&, const std::vector<std::string>&) {
            ++m_launches;
            return true;
        };
        actions.openAddress = [this](const std::string&) {
            ++m_openedAddresses;
            return true;
        };
        m_form.SetDesktopActions(std::move(actions));
    }
    ~FormWindowTest() override { SetErrorReporter({}); }

    TemporaryFolder m_folder;
    std::vector<std::string> m_errors;
    int m_launches = 0;
    int m_openedAddresses = 0;
    TFormDialog m_form;

    void Activate() {
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }
};

// Every control lies inside its container's client area and no two overlap, at the size the
// window opens with and after it grew; a control pushed out of sight or covered by another
// could not be used.
TEST_F(FormWindowTest, ControlsFitTheirContainersWithoutOverlapping) {
    m_form.show();
    for (const QSize size : {m_form.size(), m_form.size() + QSize(200, 100)}) {
        m_form.resize(size);
        QApplication::processEvents();
        const std::vector<const QWidget*> containers = {&m_form,
                                                        m_form.Controls().GroupBox1,
                                                        m_form.Controls().GroupBox2,
                                                        m_form.Controls().GroupBox3,
                                                        m_form.Controls().GroupBox4,
                                                        m_form.Controls().Panel1,
                                                        m_form.Controls().Panel2};
        for (const QWidget* container : containers) {
            const std::vector<const QWidget*> children = PlacedChildren(container);
            ASSERT_FALSE(children.empty());
            for (std::size_t i = 0; i < children.size(); ++i) {
                const QRect place = children[i]->geometry();
                SCOPED_TRACE(children[i]->metaObject()->className());
                EXPECT_TRUE(container->contentsRect().contains(place))
                    << container->metaObject()->className();
                for (std::size_t j = i + 1; j < children.size(); ++j) {
                    EXPECT_FALSE(place.intersects(children[j]->geometry()))
                        << children[j]->metaObject()->className();
                }
            }
        }
    }
}

// Growing the window by (dx, dy) moves the right-hand groups by dx and the bottom ones by dy,
// lets the text group and the text grow by both, keeps the strips above and below the text at
// their heights, and keeps Bold, Italic and the text colour at their distance to the right edge.
TEST_F(FormWindowTest, ResizingKeepsTheAnchoredDistances) {
    m_form.show();
    const QPoint dx(200, 0), dy(0, 100);
    struct Anchored {
        const char* name;
        const QWidget* widget;
        QPoint moves;
        QSize grows{0, 0};
    } anchored[] = {
        {"Font and Colors", m_form.Controls().GroupBox2, dx, {0, 0}},
        {"Scroll Settings", m_form.Controls().GroupBox3, dx, {0, 0}},
        {"Scroll", m_form.Controls().GroupBox1, dx + dy, {0, 0}},
        {"Text", m_form.Controls().GroupBox4, {}, {200, 100}},
        {"link", m_form.Controls().Label14, dy, {200, 0}},
        {"strip above the text", m_form.Controls().Panel1, {}, {200, 0}},
        {"text", m_form.Controls().MmoText, {}, {200, 100}},
        {"strip below the text", m_form.Controls().Panel2, dy, {200, 0}},
        {"text colour", m_form.Controls().CmbTextColor, dx, {0, 0}},
        {"Bold", m_form.Controls().BtnBold, dx, {0, 0}},
        {"Italic", m_form.Controls().BtnItalic, dx, {0, 0}},
        {"New", m_form.Controls().BtnNew, {}, {0, 0}},
        {"Start", m_form.Controls().BtnStart, {}, {0, 0}},
        {"left margin", m_form.Controls().EdtL, {}, {0, 0}},
    };
    std::vector<QRect> before;
    for (const Anchored& a : anchored) before.push_back(a.widget->geometry());

    m_form.resize(m_form.size() + QSize(200, 100));
    QApplication::processEvents();

    for (std::size_t i = 0; i < std::size(anchored); ++i) {
        SCOPED_TRACE(anchored[i].name);
        const QRect expected(before[i].topLeft() + anchored[i].moves,
                             before[i].size() + anchored[i].grows);
        EXPECT_EQ(anchored[i].widget->geometry(), expected);
    }
    // The text fills the group between the two strips.
    const QRect client = m_form.Controls().GroupBox4->contentsRect();
    EXPECT_EQ(m_form.Controls().Panel1->geometry().top(), client.top());
    EXPECT_EQ(m_form.Controls().MmoText->geometry().top(),
              m_form.Controls().Panel1->geometry().bottom() + 1);
    EXPECT_EQ(m_form.Controls().Panel2->geometry().top(),
              m_form.Controls().MmoText->geometry().bottom() + 1);
    EXPECT_EQ(m_form.Controls().Panel2->geometry().bottom(), client.bottom());
}

TEST_F(FormWindowTest, TabMovesThroughTheControlsInTheDesignOrder) {
    std::vector<const QWidget*> order;
    QWidget* widget = m_form.Controls().CmbBackColor;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->window() == &m_form && widget->focusProxy() == nullptr) {
            order.push_back(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != m_form.Controls().CmbBackColor);
    const std::vector<const QWidget*> expected = {
        m_form.Controls().CmbBackColor, m_form.Controls().CmbFontColor,
        m_form.Controls().CmbFontSize,  m_form.Controls().ChkCenter,
        m_form.Controls().CmbSpeed,     m_form.Controls().ChkHorizontal,
        m_form.Controls().ChkVertical,  m_form.Controls().EdtL,
        m_form.Controls().EdtR,         m_form.Controls().MmoText,
        m_form.Controls().BtnBold,      m_form.Controls().BtnItalic,
        m_form.Controls().CmbTextColor, m_form.Controls().BtnSave,
        m_form.Controls().BtnLoad,      m_form.Controls().BtnNew,
        m_form.Controls().BtnSaveAs,    m_form.Controls().BtnStart,
        m_form.Controls().Label14};
    // A spin edit takes the focus through its inner line edit; count the spin edit itself.
    std::vector<const QWidget*> normalized;
    for (const QWidget* w : order) {
        const QWidget* owner =
            qobject_cast<const QSpinBox*>(w->parentWidget()) != nullptr ? w->parentWidget() : w;
        if (normalized.empty() || normalized.back() != owner) normalized.push_back(owner);
    }
    EXPECT_EQ(normalized, expected);

    // Tab in the text moves on instead of typing a tab character.
    m_form.Controls().MmoText->setPlainText("text");
    QTest::keyClick(m_form.Controls().MmoText, Qt::Key_Tab);
    EXPECT_EQ(m_form.Controls().MmoText->toPlainText(), "text");
}

TEST_F(FormWindowTest, EnterPressesStartUnlessTheFocusedControlTakesIt) {
    m_form.Controls().MmoText->setPlainText("text");
    m_form.Controls().MmoText->moveCursor(QTextCursor::End);
    QSignalSpy start(m_form.Controls().BtnStart, &QPushButton::clicked);
    QSignalSpy boldClicks(m_form.Controls().BtnBold, &QPushButton::clicked);
    struct Case {
        const char* name;
        QWidget* focused;
        Qt::Key key;
        int startClicks;
    } cases[] = {{"list", m_form.Controls().CmbSpeed, Qt::Key_Return, 1},
                 {"check box", m_form.Controls().ChkCenter, Qt::Key_Enter, 1},
                 {"spin edit", m_form.Controls().EdtL, Qt::Key_Return, 1},
                 {"text", m_form.Controls().MmoText, Qt::Key_Return, 0},
                 {"another button", m_form.Controls().BtnBold, Qt::Key_Return, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start.clear();
        // Start pauses itself after each presentation, and the window takes no input until the
        // presentation has the keyboard: here it gets it at once.
        m_form.Controls().BtnStart->setEnabled(true);
        QEvent keyboardGone(QEvent::ActivationChange);
        QApplication::sendEvent(&m_form, &keyboardGone);
        QWidget* target = c.focused->focusProxy() ? c.focused->focusProxy() : c.focused;
        QTest::keyClick(target, c.key,
                        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(start.size(), c.startClicks);
    }
    EXPECT_EQ(boldClicks.size(), 1);
    EXPECT_EQ(m_launches, 3);
    EXPECT_THAT(m_errors, testing::IsEmpty());
    EXPECT_EQ(m_form.Controls().MmoText->toPlainText(), "text\n");
}

// However small the user makes the window, the groups, the link and the toolbar controls never
// cover one another.
TEST_F(FormWindowTest, ShrinkingStopsBeforeControlsOverlap) {
    m_form.show();
    const QSize requested[] = {{400, 300}, {906, 300}, {400, 725}, {880, 720}};
    for (const QSize& size : requested) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        m_form.resize(size);
        QApplication::processEvents();
        const std::vector<std::pair<const char*, std::vector<const QWidget*>>> siblings = {
            {"window",
             {m_form.Controls().GroupBox1, m_form.Controls().GroupBox2, m_form.Controls().GroupBox3,
              m_form.Controls().GroupBox4, m_form.Controls().Label14}},
            {"toolbar",
             {m_form.Controls().BtnNew, m_form.Controls().BtnLoad, m_form.Controls().BtnSave,
              m_form.Controls().BtnSaveAs, m_form.Controls().CmbTextColor,
              m_form.Controls().BtnBold, m_form.Controls().BtnItalic}}};
        for (const auto& [where, widgets] : siblings) {
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                EXPECT_TRUE(widgets[i]->parentWidget()->rect().contains(widgets[i]->geometry()))
                    << where << " " << i << " sticks out of its container";
                for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                    EXPECT_FALSE(widgets[i]->geometry().intersects(widgets[j]->geometry()))
                        << where << " " << i << " and " << j << " overlap";
                }
            }
        }
        EXPECT_TRUE(
            m_form.Controls().Panel2->rect().contains(m_form.Controls().Label4->geometry()));
    }
}

// The share of a widget's pixels that are clearly red.
double RedShare(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color.red() - std::max(color.green(), color.blue()) > 60) ++red;
        }
    }
    return static_cast<double>(red) / (image.width() * image.height());
}

TEST_F(FormWindowTest, StartLooksDisabledWhileLocked) {
    m_form.show();
    EXPECT_GT(RedShare(m_form.Controls().BtnStart), 0.3);

    m_form.Controls().MmoText->setFocus();
    m_form.Controls().BtnStart->click();

    ASSERT_FALSE(m_form.Controls().BtnStart->isEnabled());
    EXPECT_EQ(RedShare(m_form.Controls().BtnStart), 0.0);
    m_form.TmrEnableTimer();
    EXPECT_GT(RedShare(m_form.Controls().BtnStart), 0.3);
}

// How many pixels of two pictures of one widget differ.
int DifferentPixels(const QImage& one, const QImage& other) {
    int different = 0;
    for (int y = 0; y < std::min(one.height(), other.height()); ++y) {
        for (int x = 0; x < std::min(one.width(), other.width()); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) ++different;
        }
    }
    return different;
}

// Reached with Tab, Start shows that it has the focus, so that the user sees what Enter or Space
// will press, and it stays red.
TEST_F(FormWindowTest, StartShowsItsFocusAndStaysRed) {
    Activate();
    QPushButton* start = m_form.Controls().BtnStart;
    m_form.Controls().MmoText->setFocus();
    const QImage unfocused = start->grab().toImage();

    m_form.Controls().BtnSaveAs->setFocus();
    QTest::keyClick(m_form.Controls().BtnSaveAs, Qt::Key_Tab);
    ASSERT_TRUE(start->hasFocus());
    const QImage focused = start->grab().toImage();

    // A mark a reader sees: more than a few stray pixels, around the caption.
    EXPECT_GT(DifferentPixels(unfocused, focused), (start->width() + start->height()) / 2);
    EXPECT_GT(RedShare(start), 0.3);
}

// The help link is the last stop of Tab; focused, it shows so, and Enter or Space opens it as a
// click does, without pressing Start.
TEST_F(FormWindowTest, TabReachesTheLinkAndEnterOrSpaceOpensIt) {
    Activate();
    QLabel* link = m_form.Controls().Label14;
    const QImage unfocused = link->grab().toImage();
    m_form.Controls().BtnStart->setFocus();
    QTest::keyClick(m_form.Controls().BtnStart, Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    EXPECT_GT(DifferentPixels(unfocused, link->grab().toImage()), link->height());

    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(m_openedAddresses, 1);
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(m_openedAddresses, 2);
    QTest::keyClick(link, Qt::Key_Tab);
    EXPECT_FALSE(link->hasFocus());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(m_openedAddresses, 3);
    EXPECT_EQ(m_launches, 0);
    EXPECT_THAT(m_errors, testing::IsEmpty());
}

// Esc ends a presentation; pressed in the editor, wherever the focus is, it must not act:
// no Start, no change to the text or the settings, and the window stays. With a list's
// drop-down open it closes the drop-down and the list keeps its choice.
TEST_F(FormWindowTest, EscapeInTheEditorChangesNothing) {
    m_form.show();
    m_form.Controls().MmoText->setPlainText("text");
    const int speed = m_form.Controls().CmbSpeed->currentIndex();
    const std::vector<QWidget*> focusedOnes = {m_form.Controls().MmoText,
                                               m_form.Controls().CmbSpeed, m_form.Controls().EdtL,
                                               m_form.Controls().BtnStart, &m_form};
    for (QWidget* focused : focusedOnes) {
        QTest::keyClick(focused->focusProxy() ? focused->focusProxy() : focused, Qt::Key_Escape);
    }
    m_form.Controls().CmbSpeed->showPopup();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_form.Controls().CmbSpeed->view()->isVisible(); }, 30000));
    QTest::keyClick(m_form.Controls().CmbSpeed->view(), Qt::Key_Down);
    QTest::keyClick(m_form.Controls().CmbSpeed->view(), Qt::Key_Escape);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !m_form.Controls().CmbSpeed->view()->isVisible(); }, 30000));

    EXPECT_EQ(m_form.Controls().CmbSpeed->currentIndex(), speed);
    EXPECT_EQ(m_form.Controls().MmoText->toPlainText(), "text");
    EXPECT_EQ(m_launches, 0);
    EXPECT_THAT(m_errors, testing::IsEmpty());
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_TRUE(m_form.Controls().BtnStart->isEnabled());
}

// The window opens at its design size where that fits, and otherwise as large as the screen's
// free area allows with the frame around it, the title bar never above the free area.
TEST(WindowPlace, DesignSizeOrAsMuchAsFitsWithTheFrameOnTheScreen) {
    const QMargins frame(4, 32, 4, 4);
    struct Case {
        const char* name;
        QRect available;
        WindowPlace place;
    } cases[] = {
        {"full HD under a top panel", {0, 30, 1920, 1050}, {{503, 174}, {906, 725}}},
        {"1280x720, or full HD at 150 %", {0, 0, 1280, 720}, {{183, 0}, {906, 684}}},
        {"1024x600 beside a left panel", {48, 0, 976, 600}, {{79, 0}, {906, 564}}},
        {"640x480", {0, 0, 640, 480}, {{0, 0}, {632, 444}}},
        {"a second screen to the right", {1920, 0, 1280, 720}, {{2103, 0}, {906, 684}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlace place = WindowPlaceOn(c.available, frame);
        EXPECT_EQ(place.frameTopLeft, c.place.frameTopLeft);
        EXPECT_EQ(place.clientSize, c.place.clientSize);
        const QRect frameRect(place.frameTopLeft, place.clientSize.grownBy(frame));
        EXPECT_TRUE(c.available.contains(frameRect));
    }
}

}  // namespace
