// Every window of the program laid out in German, on the screen the test is registered with
// (1366 x 768, or full HD at 150 %): no text is cut or squeezed, and each window title fits its
// window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <memory>
#include <string>
#include <vector>

#include "app/lumacue_application.h"
#include "editor/operator/operator_bar.h"
#include "editor/options/presentation_options_dialog.h"
#include "editor/recovery/recovery_bar.h"
#include "editor/remote/remote_control.h"
#include "editor/remote/remote_panel.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/find_replace_dialog.h"
#include "editor/writing/marker_panel.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::IsEmpty;

// What a window manager's title bar needs besides the title: icon and buttons.
constexpr int kTitleBarExtra = 100;

// Walks up from the widget's parent and stops at the window itself. Text inside a scroll area may
// lie outside the window's rectangle, because it can be scrolled into view.
bool InScrollArea(const QWidget* widget, const QWidget* window) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(up) != nullptr) return true;
    }
    return false;
}

std::string Describe(const QWidget* widget, const QString& text, const QSize& has,
                     const QSize& needs) {
    // One failure line: the class name, the text cut to 60 characters, then the actual and the
    // needed size.
    return (widget->metaObject()->className() + QString(" \"%1\": %2x%3, needs %4x%5")
                                                    .arg(text.left(60))
                                                    .arg(has.width())
                                                    .arg(has.height())
                                                    .arg(needs.width())
                                                    .arg(needs.height()))
        .toStdString();
}

// The texts of `window` that do not show whole: squeezed below the size their text needs, or
// reaching out of the window.
std::vector<std::string> CutTexts(QWidget& window) {
    std::vector<std::string> cut;
    const QFontMetrics titleFont(QApplication::font());
    // The title is measured in the application font, plus kTitleBarExtra for the bar's icon and
    // buttons. A title 250 px wide therefore needs a window at least 350 px wide.
    if (window.width() < titleFont.horizontalAdvance(window.windowTitle()) + kTitleBarExtra) {
        cut.push_back("title \"" + window.windowTitle().toStdString() + "\" in a window " +
                      std::to_string(window.width()) + " wide");
    }
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Skips hidden widgets and widgets that belong to another top-level window, such as a
        // dialog parented to this one.
        if (!widget->isVisibleTo(&window) || widget->window() != &window) continue;
        QString text;
        QSize needs;
        if (const auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
            if (text.isEmpty()) continue;
            // A wrapping label may be narrower than its one-line hint. So only its minimum width
            // counts, and its height is what the text takes at the width it was given.
            needs = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                              label->heightForWidth(label->width()))
                                      : label->sizeHint();
        } else if (const auto* button = qobject_cast<QPushButton*>(widget)) {
            // The style's smallest button is no need of the text's.
            text = button->text();
            if (text.isEmpty()) continue;
            const int margin =
                button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            // The needed width is the text with its '&' shortcut markers removed, plus the style's
            // button margin. For example, "&Ersetzen" is measured as "Ersetzen".
            needs =
                QSize(button->fontMetrics().horizontalAdvance(QString(text).remove('&')) + margin,
                      button->fontMetrics().height());
        } else if (const auto* box = qobject_cast<QAbstractButton*>(widget)) {
            text = box->text();
            if (text.isEmpty()) continue;
            // For check boxes and other buttons, the minimum size hint gives the width and the
            // font gives the height.
            needs = QSize(box->minimumSizeHint().width(), box->fontMetrics().height());
        } else {
            continue;
        }
        const QSize has = widget->size();
        // One pixel of slack allows for rounding: 99 px against a need of 100 passes, 98 fails.
        if (has.width() < needs.width() - 1 || has.height() < needs.height() - 1) {
            cut.push_back(Describe(widget, text, has, needs));
            // A squeezed widget is reported only once, not again for reaching out of the window.
            continue;
        }
        // The widget's rectangle in the window's coordinates, to compare with the window's own
        // rectangle.
        const QRect place(widget->mapTo(&window, QPoint()), has);
        if (!InScrollArea(widget, &window) && !window.rect().contains(place)) {
            cut.push_back(Describe(widget, text, has, needs) + " reaches out of the window");
        }
    }
    return cut;
}

void ShowAndSettle(QWidget& window) {
    window.show();
    // A failed ASSERT returns only from this helper. The calling test goes on and still measures
    // the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets pending layout and resize events run, so sizes are settled before they are measured.
    QApplication::processEvents();
}

TEST(GermanLayout, EveryTextFitsItsPlace) {
    TEditorHarness editor;
    // A full HD screen, so the options dialog has an entry in its screen list.
    const std::vector<OutputScreen> screens = {{"HDMI-1", 0, 0, 1920, 1080, true}};
    RecoveryBar recovery(editor.form().Controls().MmoText);
    // Offering a recovery with a long German file name makes the editor show its recovery note for
    // the check.
    recovery.Offer(QDateTime::currentDateTime(), "/srv/Ansprache zum Jahresempfang.tpt");
    QApplication::processEvents();

    // The bracketed markers give the marker panel entries to lay out.
    editor.text().SetText("[A1] Guten Abend\nDie Nachrichten\n[Wetter] Sonnig");
    editor.form().Aids().ShowMarkers();
    MarkerPanel& markers = editor.form().Aids().Markers();
    FindReplaceDialog find(editor.form().Controls().MmoText, &editor.form());
    find.ShowReplace();
    PresentationOptionsDialog options(screens, PresentationOptions{}, &editor.form());
    // The remote window as it opens when the phone page is off, serves this computer only,
    // cannot listen, and serves the network with pairing locked.
    RemotePanel remoteOff(&editor.form());
    remoteOff.Show({});
    RemotePanel remoteHere(&editor.form());
    remoteHere.Show({.on = true,
                     .error = {},
                     .addresses = {"http://127.0.0.1:8765/"},
                     .onlyThisComputer = true,
                     .passcode = "482913",
                     .lockedFor = {},
                     .devices = 0});
    RemotePanel remoteFailed(&editor.form());
    remoteFailed.Show({.on = true,
                       .error = RemoteControl::tr("Remote control could not listen on port %1: %2")
                                    .arg(8765)
                                    .arg("Address already in use"),
                       .addresses = {},
                       .onlyThisComputer = false,
                       .passcode = {},
                       .lockedFor = {},
                       .devices = 0});
    RemotePanel remote(&editor.form());
    // Pairing locked for 30 s with one device connected adds the lock and device texts to the
    // window.
    remote.Show({.on = true,
                 .error = {},
                 .addresses = {"http://192.168.178.20:8765/"},
                 .passcode = "482913",
                 .lockedFor = std::chrono::seconds(30),
                 .devices = 1});
    OperatorBar bar(&editor.form());

    const std::pair<const char*, QWidget*> windows[] = {
        {"editor with the recovery note", &editor.form()},
        {"markers", &markers},
        {"find and replace", &find},
        {"presentation options", &options},
        {"remote control, off", &remoteOff},
        {"remote control, this computer only", &remoteHere},
        {"remote control, cannot listen", &remoteFailed},
        {"remote control", &remote},
        {"operator bar", &bar}};
    // Each window is shown in turn and left open, so later windows open while the earlier ones
    // still show.
    for (const auto& [name, window] : windows) {
        SCOPED_TRACE(name);
        ShowAndSettle(*window);
        EXPECT_THAT(CutTexts(*window), IsEmpty());
    }
}

// In the key list of the options, a long German key name does not run into its description.
TEST(GermanLayout, TheKeyListKeepsKeyNamesApartFromTheirDescriptions) {
    PresentationOptionsDialog options({}, PresentationOptions{});
    QTextDocument list;
    // The key list is rich text. Loading it into a document gives access to its table and cell
    // formats.
    list.setHtml(options.keys->text());
    const QTextTable* table = nullptr;
    // Only the first table among the root frame's direct children is checked.
    for (QTextFrame* frame : list.rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable*>(frame)) != nullptr) break;
    }
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->columns(), 2);
    // Between a key name and its description: the key's cell's padding on the right, the
    // table's spacing and padding.
    for (int row = 0; row < table->rows(); ++row) {
        SCOPED_TRACE(row);
        const QTextTableCellFormat key = table->cellAt(row, 0).format().toTableCellFormat();
        const QTextTableFormat format = table->format();
        // The gap must reach 8 px. For example, 4 px right padding, 2 px spacing and 1 px cell
        // padding on each side just reach it.
        EXPECT_GE(key.rightPadding() + format.cellSpacing() + 2 * format.cellPadding(), 8.0);
    }
}

}  // namespace
