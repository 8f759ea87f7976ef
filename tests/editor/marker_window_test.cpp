// The marker window on a real X display: it opens beside the editor, wide enough for its
// entries, and choosing a marker puts the cursor there with the keyboard back in the text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "editor/window/side_window.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/marker_panel.h"
#include "tests/editor/editor_test_support.h"
#include "tests/support/child_process.h"

namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// Twenty seconds, in the milliseconds QTest::qWaitFor takes; it only bounds waits on the window
// manager.
constexpr int kPatienceMs = 20000;

// SideWindowPlace puts the window right of the main window if it fits, else left, else over the
// main window at the side with more room. The result is cut to the available area and moved up
// into it. In the last case 600 + 761 passes 1080, so the top becomes 1080 - 761 = 319.
TEST(SideWindowPlace, BesideTheMainWindowWhereThereIsRoom) {
    const QRect fullHd(0, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRect main, available;
        QSize size;
        QRect expected;
    } cases[] = {
        {"right of it", {503, 174, 914, 761}, fullHd, {500, 761}, {1417, 174, 500, 761}},
        {"left of it", {900, 100, 914, 761}, fullHd, {400, 761}, {500, 100, 400, 761}},
        {"over it at the edge with more room",
         {0, 0, 1366, 768},
         {0, 0, 1366, 768},
         {500, 768},
         {866, 0, 500, 768}},
        {"over it at the left edge", {700, 0, 1000, 700}, fullHd, {1000, 700}, {0, 0, 1000, 700}},
        {"cut to the screen",
         {0, 30, 1366, 738},
         {0, 30, 1366, 738},
         {2000, 900},
         {0, 30, 1366, 738}},
        {"moved up into the screen",
         {503, 600, 914, 761},
         fullHd,
         {400, 761},
         {1417, 319, 400, 761}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SideWindowPlace(c.main, c.available, c.size), c.expected);
    }
}

TEST(MarkerWindow, OpensBesideTheEditorAndGivesTheKeyboardBackToTheText) {
    TEditorHarness editor;
    editor.Activate();
    QTextEdit* text = editor.form().Controls().MmoText;
    const QString longParagraph =
        "Sunshine all over the country with a few showers in the far north tonight, and then "
        "a long weekend of warm weather that nobody expected after the grey week behind us.";
    // Exactly two paragraphs open with a bracketed slug, so the list holds two entries; the
    // weather paragraph is long enough to be shortened.
    editor.text().SetText("[A1] Good evening and welcome\nThe news at nine\n[Weather] " +
                          longParagraph + "\nThe end");
    text->setFocus();
    QTest::keyClick(text, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    MarkerPanel& panel = editor.form().Aids().Markers();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QApplication::processEvents();

    const QRect available = editor.form().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(panel.frameGeometry()));
    // Full HD leaves room right of the editor.
    const QRect editorFrame = editor.form().frameGeometry();
    // QRect::right() is the last pixel column, hence the +1 for a frame that touches the editor
    // without overlapping it.
    EXPECT_EQ(panel.frameGeometry().topLeft(), QPoint(editorFrame.right() + 1, editorFrame.top()))
        << "the marker window is not beside the editor: at " << panel.frameGeometry().x() << ","
        << panel.frameGeometry().y();

    ASSERT_EQ(panel.list->count(), 2);
    EXPECT_EQ(panel.list->item(0)->text(), "[A1] Good evening and welcome");
    // A long paragraph is listed by its first words.
    EXPECT_THAT(panel.list->item(1)->text().toStdString(),
                StartsWith("[Weather] Sunshine all over the country"));
    EXPECT_THAT(panel.list->item(1)->text().toStdString(), EndsWith("…"));
    // Every entry must fit the list's viewport with 8 pixels to spare, so the window must have
    // been made wide enough rather than clipping entries.
    for (int row = 0; row < panel.list->count(); ++row) {
        SCOPED_TRACE(row);
        const QString entry = panel.list->item(row)->text();
        EXPECT_LE(panel.list->fontMetrics().horizontalAdvance(entry),
                  panel.list->viewport()->width() - 8)
            << "the entry is cut";
    }

    // The window manager gives the keyboard to the window that opened; the user clicks the
    // weather, then types on the real keyboard.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QTest::mouseClick(panel.list->viewport(), Qt::LeftButton, {},
                      panel.list->visualItemRect(panel.list->item(1)).center());
    // Choosing an entry must hand activation back to the editor window, not only move its cursor.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.form().isActiveWindow(); }, kPatienceMs))
        << "the keyboard stayed in the marker window";
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->textCursor().blockNumber(), 2);
    EXPECT_EQ(text->textCursor().positionInBlock(), 0);
    // The cursor must also have been scrolled into view.
    EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect()));
    // Typed through xdotool so the key goes through the X server to whichever window has the
    // keyboard, not straight to a widget as QTest sends it.
    RunCommand({"xdotool", "type", "--delay", "50", "Z"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return text->document()->findBlockByNumber(2).text().startsWith("Z[Weather]"); },
        kPatienceMs))
        << "the key did not reach the text at the marker";
}

}  // namespace
