// The operator bar on a real X display, without a window manager or under openbox, on the
// screen size the test is registered with (LUMACUE_WINDOW_MANAGER, LUMACUE_SCREEN_SIZE): where it
// opens, and its keys after the operator clicked it. Clicks and keys come from xdotool, as a user's
// do; places are read back from X.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <unistd.h>

#include <memory>
#include <sstream>

#include "editor/operator/operator_bar.h"
#include "editor/operator/operator_session.h"
#include "editor/remote/remote_control.h"
#include "editor/remote/remote_panel.h"
#include "editor/window/writing_aids.h"
#include "editor/writing/marker_panel.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/fake_presentation.h"
#include "tests/remote/private_settings.h"
#include "tests/support/child_process.h"

namespace {

// Generous for a loaded machine; a passing test never waits this long.
constexpr int kPatienceMs = 60000;

// A window's place as X has it (xwininfo): with the window manager's frame, and the client area
// alone.
struct XPlace {
    QRect frame;
    QRect client;
};

QRect XRectOf(const std::string& id) {
    std::istringstream info(RunCommand({"xwininfo", "-id", id}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(info, line);) {
        const auto colon = line.find(':');
        const auto start = line.find_first_not_of(' ');
        if (colon == std::string::npos || start >= colon) continue;
        values[line.substr(start, colon - start)] = std::atoi(line.c_str() + colon + 1);
    }
    return {values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
            values["Height"]};
}

// The window manager's frame around a client: its ancestor just below the root window.
std::string FrameOf(const std::string& client) {
    std::string window = client;
    for (int depth = 0; depth < 8; ++depth) {
        const std::string tree = RunCommand({"xwininfo", "-tree", "-id", window});
        const auto parent = tree.find("Parent window id: ");
        if (parent == std::string::npos ||
            tree.find("(the root window)", parent) == tree.find('(', parent)) {
            return window;
        }
        window = tree.substr(parent + 18, tree.find(' ', parent + 18) - (parent + 18));
    }
    return window;
}

XPlace XPlaceOf(const QWidget& window) {
    const std::string client = std::to_string(window.winId());
    return {XRectOf(FrameOf(client)), XRectOf(client)};
}

// The editor's controls where X shows them, and its title bar: what the bar must not cover.
std::vector<QRect> EditorControls(TFormDialog& form) {
    const XPlace editor = XPlaceOf(form);
    std::vector<QRect> controls;
    if (editor.client.top() > editor.frame.top()) {
        controls.emplace_back(editor.frame.topLeft(),
                              QPoint(editor.frame.right(), editor.client.top() - 1));
    }
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != &form) continue;
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget) ||
            qobject_cast<QLabel*>(widget)) {
            const QRect place(editor.client.topLeft() + widget->mapTo(&form, QPoint()),
                              widget->size());
            controls.push_back(place.intersected(editor.client));
        }
    }
    return controls;
}

bool CoversNone(const QRect& bar, const std::vector<QRect>& controls) {
    return std::none_of(controls.begin(), controls.end(),
                        [&](const QRect& control) { return control.intersects(bar); });
}

// Whether a frame of this size has room beside `editor` (right, left, below or above) on
// `screen`, with a few pixels to spare.
bool RoomBeside(const QRect& screen, const QRect& editor, const QSize& bar) {
    constexpr int kSpare = 8;
    return screen.right() - editor.right() >= bar.width() + kSpare ||
           editor.left() - screen.left() >= bar.width() + kSpare ||
           screen.bottom() - editor.bottom() >= bar.height() + kSpare ||
           editor.top() - screen.top() >= bar.height() + kSpare;
}

void Click(const QWidget& widget) {
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    int exitCode = -1;
    RunCommand({"xdotool", "mousemove", "--sync", std::to_string(centre.x()),
                std::to_string(centre.y()), "click", "1"},
               &exitCode);
    ASSERT_EQ(exitCode, 0);
}

void Key(const std::string& keys) {
    int exitCode = -1;
    RunCommand({"xdotool", "key", keys}, &exitCode);
    ASSERT_EQ(exitCode, 0) << keys;
}

// An editor that started a (fake) presentation, with the settings of its own.
class OperatorBarOnDisplay {
public:
    OperatorBarOnDisplay() {
        m_editor.onLaunch = [this](const TLaunchRequest& launch) {
            m_presentation->Announce(QString::fromStdString(launch.arguments.at(0)), ::getpid());
        };
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_editor.form(), kPatienceMs));
        m_editor.Activate();
    }

    // Start, and the bar shown in its place.
    void StartPresenting() {
        m_editor.form().Controls().BtnStart->click();
        ASSERT_TRUE(WaitUntil([&] { return Session() != nullptr && Session()->IsConnected(); }));
        ASSERT_TRUE(WaitUntil([&] { return Session()->Link().State().has_value(); }));
        m_editor.form().TmrEnableTimer();
        m_editor.Activate();
        ASSERT_TRUE(WaitUntil([&] { return Bar().isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar(), kPatienceMs));
    }

    // The presentation ends; the next Start finds another one.
    void EndPresenting() {
        m_presentation->End();
        ASSERT_TRUE(WaitUntil([&] { return Session() == nullptr; }));
        m_presentation = std::make_unique<TFakePresentation>();
    }

    // Sets the presentation's state and waits until the editor has it.
    void SetPresentationState(QJsonObject fields) {
        const double serial = ++m_stateSerial;
        fields.insert("elapsedSeconds", serial);
        m_presentation->SetState(fields);
        ASSERT_TRUE(WaitUntil([&] {
            return Session()->Link().State() && Session()->Link().State()->elapsedSeconds == serial;
        }));
    }

    // Sends `keys` and waits for the presentation to get `command`.
    bool KeyReaches(const std::string& keys, const char* command) {
        const size_t before = m_presentation->commands.size();
        Key(keys);
        return WaitUntil([&] {
            return m_presentation->commands.size() > before &&
                   m_presentation->commands.back().value("command").toString() == command;
        });
    }

    OperatorSession* Session() { return m_editor.form().Operator(); }
    OperatorBar& Bar() { return *Session()->Bar(); }
    TFormDialog& Form() { return m_editor.form(); }
    const TFakePresentation& Presentation() const { return *m_presentation; }

private:
    TPrivateSettings m_settings;
    TPrivateRuntimeFolder m_runtime;
    TemporaryFolder m_folder;
    TErrorRecorder m_errors;
    std::unique_ptr<TFakePresentation> m_presentation = std::make_unique<TFakePresentation>();
    int m_stateSerial = 1000;
    TEditorHarness m_editor{
        {.presentScriptPath = std::nullopt, .tempScriptFolder = m_folder.path() + "/"}};
};

// The bar opens beside the editor where there is room, else where it covers none of the
// editor's controls, wholly on the screen; once the user moves it, it opens there.
TEST(OperatorBarOnDisplay, OpensWhereItHidesNoneOfTheEditor) {
    OperatorBarOnDisplay display;
    display.StartPresenting();
    const QRect screen = display.Form().screen()->geometry();
    const QRect editor = XPlaceOf(display.Form()).frame;
    const std::vector<QRect> controls = EditorControls(display.Form());
    XPlace bar;
    const auto placed = [&] {
        bar = XPlaceOf(display.Bar());
        return screen.contains(bar.frame) && CoversNone(bar.frame, controls);
    };
    EXPECT_TRUE(WaitUntil(placed))
        << "bar " << bar.frame.width() << "x" << bar.frame.height() << " at " << bar.frame.x()
        << "," << bar.frame.y() << ", editor at " << editor.x() << "," << editor.y() << " on "
        << screen.width() << "x" << screen.height();
    if (RoomBeside(screen, editor, bar.frame.size())) {
        EXPECT_FALSE(bar.frame.intersects(editor)) << "there is room beside the editor";
    }

    // The user's place: the bar there again after standing aside, and for the next
    // presentation.
    // (A window manager may put the frame or the client at the asked place: where the frame
    // ends up is the place.)
    const QPoint asked(screen.right() - bar.frame.width() - 30, screen.top() + 40);
    RunCommand({"xdotool", "windowmove", "--sync", std::to_string(display.Bar().winId()),
                std::to_string(asked.x()), std::to_string(asked.y())});
    QPoint chosen;
    ASSERT_TRUE(WaitUntil([&] {
        chosen = XPlaceOf(display.Bar()).frame.topLeft();
        return (chosen - asked).manhattanLength() < 64 &&
               display.Bar().frameGeometry().topLeft() == chosen;
    })) << "the bar did not move: asked "
        << asked.x() << "," << asked.y() << ", X has " << chosen.x() << "," << chosen.y()
        << ", the program " << display.Bar().frameGeometry().x() << ","
        << display.Bar().frameGeometry().y();
    display.Bar().hide();
    display.Session()->ShowBar();
    EXPECT_TRUE(WaitUntil([&] { return XPlaceOf(display.Bar()).frame.topLeft() == chosen; }));
    display.EndPresenting();
    display.StartPresenting();
    EXPECT_TRUE(WaitUntil([&] { return XPlaceOf(display.Bar()).frame.topLeft() == chosen; }))
        << "the next bar opened at " << XPlaceOf(display.Bar()).frame.x() << ","
        << XPlaceOf(display.Bar()).frame.y();
}

// The keys steer the presentation whichever of the editor's windows the operator used last:
// the bar after a click on one of its buttons, the marker window, the Remote window.
TEST(OperatorBarOnDisplay, KeysWorkAfterAClickOnTheBarAndInTheEditorsOtherWindows) {
    OperatorBarOnDisplay display;
    display.StartPresenting();
    // openbox, as some desktops, keeps Ctrl+Alt+Up/Down for switching desktops: they never
    // reach a program there.
    const bool arrowsTaken = qEnvironmentVariable("LUMACUE_WINDOW_MANAGER") == "openbox";
    struct Case {
        const char* keys;
        const char* command;
        bool arrow;
    } cases[] = {{"ctrl+alt+space", "pause", false},
                 {"ctrl+alt+Up", "faster", true},
                 {"ctrl+alt+Down", "slower", true},
                 {"ctrl+alt+b", "blank", false},
                 {"ctrl+alt+Return", "loadScript", false}};
    // Stops at the first key that does nothing: the others would only wait as long.
    const auto keysWork = [&] {
        for (const Case& c : cases) {
            if (c.arrow && arrowsTaken) continue;
            SCOPED_TRACE(c.keys);
            display.SetPresentationState({{"paused", false}, {"blank", false}});
            if (!display.KeyReaches(c.keys, c.command)) {
                ADD_FAILURE() << c.keys << " did not reach the presentation";
                return;
            }
        }
    };

    const size_t before = display.Presentation().commands.size();
    Click(*display.Bar().OnButton());
    ASSERT_TRUE(WaitUntil([&] { return display.Presentation().commands.size() > before; }))
        << "the click did not reach the bar";
    {
        SCOPED_TRACE("after a click on the bar");
        keysWork();
    }

    display.Form().Aids().ShowMarkers();
    MarkerPanel& markers = display.Form().Aids().Markers();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&markers, kPatienceMs));
    Click(*markers.list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&markers, kPatienceMs));
    {
        SCOPED_TRACE("in the marker window");
        keysWork();
    }

    display.Form().Remote().ShowPanel();
    RemotePanel& remote = *display.Form().Remote().Panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&remote, kPatienceMs));
    Click(*remote.note);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&remote, kPatienceMs));
    {
        SCOPED_TRACE("in the Remote window");
        keysWork();
    }
}

}  // namespace
