// The real program in presentation mode on a private display: what the presenter sees on the
// screen and what the keys do to it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "tests/support/child_process.h"
#include "tests/support/private_display.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/x_window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr uint32_t kBackground = 0x808080;

// Generous bounds for a loaded machine; they only tell a fault from a slow run.
constexpr milliseconds kPatience(30000);

// A timed interval, not a wait for the program: what it did meanwhile is measured afterwards.
void Pause(int ms) {
    std::this_thread::sleep_for(milliseconds(ms));
}

void Key(const std::string& name) {
    int exitCode = -1;
    RunCommand({"xdotool", "key", name}, &exitCode);
    ASSERT_EQ(exitCode, 0) << name;
}

// A script as the editor saves it: grey background, red text at speed key '2', lines of
// different lengths so that no two stretches of the screen look alike.
fs::path WriteScript(const fs::path& folder) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "16777215", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$000000FF  !]";
    for (int line = 0; line < 80; ++line) {
        file << "Line " << line;
        for (int word = 0; word < (line * 7) % 11; ++word) file << " word";
        file << "\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

// The presentation's picture: the screen, with the background grey counting as no ink.
struct Screenshot {
    ScreenPicture picture;

    std::vector<int> InkPerRow(int right = kWidth) const {
        return picture.InkPerRow(kBackground, right);
    }
    bool IsAllBackground() const { return !picture.HasInk(kBackground); }
    bool operator==(const Screenshot& other) const { return picture.SamePixels(other.picture); }
};

Screenshot TakeScreenshot(const fs::path& folder) {
    Screenshot shot{TakeScreenPicture(folder.string())};
    EXPECT_TRUE(shot.picture.Read());
    return shot;
}

// How far the picture moved up from `before` to `after` (negative: down), by the ink of the
// rows left of column `right`.
int UpwardShift(const Screenshot& before, const Screenshot& after, int right = kWidth) {
    return UpwardShift(before.picture, after.picture, kBackground, right);
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string WaitForPresentationWindow() {
    std::vector<std::string> windows;
    WaitUntil([&] { return !(windows = VisibleWindows("^Lumacue Pro Presentation$")).empty(); },
              kPatience);
    return windows.empty() ? std::string() : windows.front();
}

// Two screenshots `gap` apart (or more, on a loaded machine) and what happened between them.
struct Motion {
    bool still = false;  // the two pictures are the same
    int shift = 0;       // how far the picture moved up (negative: down)
    double pixelsPerSecond = 0;
};

Motion WatchMotion(const fs::path& folder, milliseconds gap) {
    const auto start = std::chrono::steady_clock::now();
    const Screenshot before = TakeScreenshot(folder);
    std::this_thread::sleep_for(gap);
    const Screenshot after = TakeScreenshot(folder);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Motion motion;
    motion.still = before == after;
    // Only the left half counts, where the text starts and no notice shows.
    motion.shift = motion.still ? 0 : UpwardShift(before, after, kWidth / 2);
    motion.pixelsPerSecond = motion.shift / seconds;
    return motion;
}

// Watches the screen until a pair of screenshots shows what `wanted` asks for; the keys sent
// before take effect whenever the loaded machine gets to them.
std::optional<Motion> WaitForMotion(const fs::path& folder, milliseconds gap,
                                    const std::function<bool(const Motion&)>& wanted) {
    std::optional<Motion> seen;
    const bool found = WaitUntil(
        [&] {
            seen = WatchMotion(folder, gap);
            return wanted(*seen);
        },
        kPatience);
    return found ? seen : std::nullopt;
}

// Enough of the script on the screen that the rows' ink tells one position from another.
bool TextFillsTheScreen(const fs::path& folder) {
    const std::vector<int> ink = TakeScreenshot(folder).InkPerRow();
    return std::count_if(ink.begin(), ink.end(), [](int row) { return row > 0; }) > 300;
}

class PresentationProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr); }

    std::unique_ptr<ChildProcess> StartPresentation() {
        return std::make_unique<ChildProcess>(
            std::getenv("LUMACUE_EXECUTABLE"),
            std::vector<std::string>{WriteScript(m_folder).string(), "/A"},
            std::map<std::string, std::string>{{"HOME", m_folder.string()}});
    }

    TemporaryFolder m_temporary;
    fs::path m_folder = m_temporary.path();
};

TEST_F(PresentationProcess, KeysDriveTheScrollAndEscEndsTheProgram) {
    const auto presentation = StartPresentation();
    ASSERT_FALSE(WaitForPresentationWindow().empty());
    // The text scrolls into view from the bottom.
    ASSERT_TRUE(WaitUntil([&] { return TextFillsTheScreen(m_folder); }, kPatience));

    const auto moving = [](const Motion& m) { return m.shift > 0; };
    const std::optional<Motion> fast = WaitForMotion(m_folder, milliseconds(600), moving);
    ASSERT_TRUE(fast) << "the text does not move up";

    Key("0");  // 1 pixel a second instead of 150
    EXPECT_TRUE(WaitForMotion(m_folder, milliseconds(600), [&](const Motion& m) {
        return m.shift >= 0 && m.pixelsPerSecond * 2 < fast->pixelsPerSecond;
    })) << "'0' did not slow the scroll";

    // Paused, the picture stands still even at speed 2, which a digit sets but does not resume.
    Key("space");
    Key("2");
    EXPECT_TRUE(WaitForMotion(m_folder, milliseconds(800), [](const Motion& m) { return m.still; }))
        << "Space did not pause, or the digit resumed";

    Key("space");
    EXPECT_TRUE(WaitForMotion(m_folder, milliseconds(500), moving)) << "Space did not resume";

    Key("D");
    EXPECT_TRUE(WaitForMotion(m_folder, milliseconds(500), [](const Motion& m) {
        return m.shift < 0;
    })) << "D did not turn the scroll back";

    Key("u");
    EXPECT_TRUE(WaitForMotion(m_folder, milliseconds(500), moving)) << "U did not turn it on";

    Key("Escape");
    EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
}

// Closing the window from outside, as a window manager's close button does, ends the
// presentation as Esc does; so does any other loss of the window: destroyed outright, or its
// X connection closed. The process must not live on drawing into nothing.
TEST_F(PresentationProcess, LosingTheWindowFromOutsideEndsThePresentation) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& window)> loseWindow;
        int exitCode;  // a broken X connection is an error: the presenter did not end it
    } cases[] = {
        {"close request", AskWindowToClose, 0},
        {"destroyed",
         [](const std::string& window) {
             int exitCode = -1;
             RunCommand({"xdotool", "windowclose", window}, &exitCode);
             return exitCode == 0;
         },
         0},
        {"connection closed",
         [](const std::string& window) {
             int exitCode = -1;
             RunCommand({"xkill", "-id", window}, &exitCode);
             return exitCode == 0;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto presentation = StartPresentation();
        const std::string window = WaitForPresentationWindow();
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(c.loseWindow(window));
        EXPECT_EQ(presentation->WaitForExit(milliseconds(2000)), std::optional<int>(c.exitCode));
    }
}

// Once the picture is up, the process shows nothing else: the window that stood for its start
// would sit frozen under the picture or over the user's editor, to be clicked, switched to with
// Alt+Tab or killed as "not responding" with the prompt in it.
TEST_F(PresentationProcess, LeavesOnlyThePictureOnTheScreen) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "no window manager");
        const PrivateDisplay display({.windowManager = windowManager});
        ASSERT_FALSE(display.name().empty());
        setenv("DISPLAY", display.name().c_str(), 1);
        const auto presentation = StartPresentation();
        const std::string picture = WaitForPresentationWindow();
        ASSERT_FALSE(picture.empty());
        const std::string pid = std::to_string(presentation->Pid());
        std::vector<std::string> shown;
        EXPECT_TRUE(WaitUntil(
            [&] {
                std::istringstream ids(RunCommand(
                    {"xdotool", "search", "--all", "--onlyvisible", "--pid", pid, "--name", "."}));
                shown.clear();
                for (std::string id; std::getline(ids, id);) {
                    if (!id.empty() && id != picture) shown.push_back(id);
                }
                return shown.empty();
            },
            kPatience))
            << shown.size() << " more windows of the presentation process on the screen";
        Key("Escape");
        EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
    }
}

// Docks, task switchers and the menu entry's StartupWMClass know the picture as the program's
// window, with its process and its icon; and a normal start does not tell the user on the
// terminal that the screen mode was left as it is.
TEST_F(PresentationProcess, TheDesktopKnowsThePictureAsTheProgramsWindow) {
    const fs::path errors = m_folder / "errors.txt";
    ChildProcess presentation(
        "/bin/sh",
        {"-c", "exec \"$0\" \"$1\" /A 2>\"$2\"", std::getenv("LUMACUE_EXECUTABLE"),
         WriteScript(m_folder).string(), errors.string()},
        {{"HOME", m_folder.string()}});
    const std::string picture = WaitForPresentationWindow();
    ASSERT_FALSE(picture.empty()) << ReadText(errors);
    const auto property = [&](const char* name) {
        return RunCommand({"xprop", "-id", picture, name});
    };
    EXPECT_EQ(property("WM_CLASS"), "WM_CLASS(STRING) = \"lumacue\", \"Lumacue Pro\"\n");
    EXPECT_EQ(property("_NET_WM_PID"),
              "_NET_WM_PID(CARDINAL) = " + std::to_string(presentation.Pid()) + "\n");
    // xprop draws each picture of the icon, the sizes docks and task switchers ask for.
    const std::string icon = property("_NET_WM_ICON");
    for (const char* size : {"Icon (16 x 16)", "Icon (32 x 32)", "Icon (48 x 48)"}) {
        EXPECT_NE(icon.find(size), std::string::npos) << size;
    }
    Key("Escape");
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
    const std::string printed = ReadText(errors);
    EXPECT_EQ(printed.find("freeglut"), std::string::npos) << printed;
}

// The presentation takes the keyboard as it starts, not for long after: a presenter who gives
// the focus to another program a few seconds in (Alt+Tab, a click on the other monitor) keeps it
// there.
TEST_F(PresentationProcess, LeavesTheKeyboardWhereTheUserPutsIt) {
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "openbox" : "no window manager");
        const PrivateDisplay display({.windowManager = windowManager});
        ASSERT_FALSE(display.name().empty());
        setenv("DISPLAY", display.name().c_str(), 1);
        const auto presentation = StartPresentation();
        const std::string picture = WaitForPresentationWindow();
        ASSERT_FALSE(picture.empty());
        Pause(3000);

        ChildProcess other("/usr/bin/xmessage", {"-geometry", "300x80+100+100", "another program"});
        std::vector<std::string> windows;
        ASSERT_TRUE(WaitUntil([&] { return !(windows = VisibleWindows("^xmessage$")).empty(); },
                              kPatience));
        int exitCode = -1;
        RunCommand({"xdotool", windowManager ? "windowactivate" : "windowfocus", "--sync",
                    windows.front()},
                   &exitCode);
        ASSERT_EQ(exitCode, 0);
        // Watched for a while: the focus must not come back.
        int backOnThePicture = 0;
        for (int look = 0; look < 30; ++look) {
            if (RunCommand({"xdotool", "getwindowfocus"}) == picture + "\n") ++backOnThePicture;
            Pause(100);
        }
        EXPECT_EQ(backOnThePicture, 0);
        // The presenter can still come back and end it.
        RunCommand(
            {"xdotool", windowManager ? "windowactivate" : "windowfocus", "--sync", picture});
        Key("Escape");
        EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
    }
}

// The X server itself goes away under a running presentation: an error, not an end the presenter
// chose.
TEST_F(PresentationProcess, EndsWhenTheXServerIsGone) {
    std::optional<ChildProcess> presentation;
    {
        const PrivateDisplay display;
        ASSERT_FALSE(display.name().empty());
        presentation.emplace(std::getenv("LUMACUE_EXECUTABLE"),
                             std::vector<std::string>{WriteScript(m_folder).string(), "/A"},
                             std::map<std::string, std::string>{{"HOME", m_folder.string()},
                                                                {"DISPLAY", display.name()}});
        ASSERT_TRUE(WaitUntil(
            [&] {
                return !RunCommand({"env", "DISPLAY=" + display.name(), "xdotool", "search",
                                    "--onlyvisible", "--name", "^Lumacue Pro Presentation$"})
                            .empty();
            },
            kPatience));
    }
    EXPECT_EQ(presentation->WaitForExit(milliseconds(2000)), std::optional<int>(1));
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// A screenshot with the moment it was taken (the middle of the capture).
struct TimedScreenshot {
    Screenshot shot;
    Clock::time_point at;
};

TimedScreenshot TakeTimedScreenshot(const fs::path& folder) {
    const Clock::time_point before = Clock::now();
    Screenshot shot = TakeScreenshot(folder);
    return {std::move(shot), before + (Clock::now() - before) / 2};
}

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

bool WaitForScreen(const fs::path& folder, const std::function<bool(const Screenshot&)>& test) {
    return WaitUntil([&] { return test(TakeScreenshot(folder)); }, milliseconds(20000));
}

// Waits until two screenshots in a row are the same and returns the last.
Screenshot StillScreen(const fs::path& folder) {
    Screenshot last = TakeScreenshot(folder);
    EXPECT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) {
        const bool same = shot == last;
        last = shot;
        return same;
    }));
    return last;
}

// The scroll speed in pixels per second, measured from a paused presentation: Space lets it run
// for about `ms`, Space stops it again, and the two still pictures give the distance. The time
// is taken from the end of one xdotool call to the end of the other, where the keys go out; the
// little that is left uncertain is the same for every measurement. Only the left half of the
// screen counts, where the text starts and the speed notice (top right) is not.
double MeasureSpeed(const fs::path& folder, int ms) {
    const Screenshot before = StillScreen(folder);
    Key("space");
    const Clock::time_point resumed = Clock::now();
    Pause(ms);
    Key("space");
    const Clock::time_point paused = Clock::now();
    return UpwardShift(before, StillScreen(folder), kWidth / 2) / Seconds(paused - resumed);
}

TEST(PresentationBlackBox, ClickerKeysSetFineSpeedBlankPageAndGoHome) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteScript(folder).string(), "/A"}, {{"HOME", folder.string()}});
    ASSERT_FALSE(WaitForPresentationWindow().empty());
    // Text rises into view until it reaches the upper half of the screen.
    ASSERT_TRUE(WaitForScreen(folder, [](const Screenshot& shot) {
        const std::vector<int> ink = shot.InkPerRow();
        return std::accumulate(ink.begin(), ink.begin() + kHeight / 2, 0) > 0;
    }));

    // Speed key '2': 150 px/s. Five steps down make it 94, five up bring back 150.
    // A run of 3 s moves the text at most about 500 pixels, which the picture can still match.
    Key("space");
    const double start = MeasureSpeed(folder, 3000);
    EXPECT_GT(start, 100);
    for (int i = 0; i < 5; ++i) Key("Down");
    const double slower = MeasureSpeed(folder, 3000);
    EXPECT_LT(slower, 0.8 * start) << slower << " after " << start;
    EXPECT_GT(slower, 0.4 * start) << slower << " after " << start;
    for (int i = 0; i < 5; ++i) Key("Up");
    const double again = MeasureSpeed(folder, 3000);
    EXPECT_GT(again, 1.25 * slower) << again << " after " << slower;
    // The mouse wheel steps the same way: five notches down, 94 again.
    for (int i = 0; i < 5; ++i) {
        int exitCode = -1;
        RunCommand({"xdotool", "click", "5"}, &exitCode);
        ASSERT_EQ(exitCode, 0);
    }
    const double wheeled = MeasureSpeed(folder, 3000);
    EXPECT_LT(wheeled, 0.8 * again) << wheeled << " after " << again;
    Key("space");

    // Blank: background only, and the scroll holds until the picture comes back. It may move
    // only for the time the picture was up: before the blank took effect and after B.
    const TimedScreenshot beforeBlank = TakeTimedScreenshot(folder);
    Key("b");
    const Clock::time_point blankAsked = Clock::now();
    ASSERT_TRUE(
        WaitForScreen(folder, [](const Screenshot& shot) { return shot.IsAllBackground(); }));
    Pause(3000);
    const Clock::time_point showAsked = Clock::now();
    Key("B");
    Screenshot shown;
    Clock::time_point shownBy;
    ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) {
        shown = shot;
        shownBy = Clock::now();
        return !shot.IsAllBackground();
    }));
    const double upSeconds = Seconds((blankAsked - beforeBlank.at) + (shownBy - showAsked));
    const int shift = UpwardShift(beforeBlank.shot, shown, kWidth / 2);
    EXPECT_GE(shift, 0);
    // A quarter second for the keys to arrive; the three blank seconds would add 280 pixels.
    EXPECT_LT(shift, wheeled * (upSeconds + 0.25)) << upSeconds << " s up";

    // Paused, the picture comes back exactly as it went.
    Key("space");
    Pause(200);
    const Screenshot still = TakeScreenshot(folder);
    Key("period");
    ASSERT_TRUE(
        WaitForScreen(folder, [](const Screenshot& shot) { return shot.IsAllBackground(); }));
    Key("period");
    ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) { return shot == still; }));

    // Still paused, PageDown moves the text on by half the screen, PageUp back again.
    const Screenshot& paused = still;
    Key("Next");
    ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) {
        return std::abs(UpwardShift(paused, shot, kWidth / 2) - kHeight / 2) <= 1;
    }));
    Key("Prior");
    ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) { return shot == paused; }));

    // F5 and the left mouse button resume and pause like Space (a pedal or a click).
    for (const std::vector<std::string>& press :
         {std::vector<std::string>{"key", "F5"}, std::vector<std::string>{"click", "1"}}) {
        SCOPED_TRACE(press[1]);
        const Screenshot before = StillScreen(folder);
        int exitCode = -1;
        RunCommand({"xdotool", press[0], press[1]}, &exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) { return shot != before; }));
        RunCommand({"xdotool", press[0], press[1]}, &exitCode);
        ASSERT_EQ(exitCode, 0);
        StillScreen(folder);
    }

    // Home: back to the start, where the screen shows only the background; the text then rises
    // in from the bottom again.
    Key("Home");
    ASSERT_TRUE(
        WaitForScreen(folder, [](const Screenshot& shot) { return shot.IsAllBackground(); }));
    Key("space");
    Screenshot risen;
    ASSERT_TRUE(WaitForScreen(folder, [&](const Screenshot& shot) {
        risen = shot;
        return !shot.IsAllBackground();
    }));
    const std::vector<int> ink = risen.InkPerRow();
    EXPECT_EQ(std::accumulate(ink.begin(), ink.begin() + kHeight / 2, 0), 0);

    Key("Escape");
    EXPECT_EQ(presentation.WaitForExit(milliseconds(10000)), std::optional<int>(0));
}

}  // namespace
