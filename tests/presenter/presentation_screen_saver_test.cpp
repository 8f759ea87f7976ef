// The screen stays awake while a presentation runs: nobody touches the keyboard during a show
// that voice following or a phone drives. On a fresh X server whose saver starts after 15 idle
// seconds, a presentation left alone keeps it off; once Esc ended it, the saver comes again.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/private_display.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 60s;
// The saver's idle time on the test's server, and how long the presentation is left alone: twice
// that, so a saver the presentation does not hold off would surely have come.
constexpr int kSaverSeconds = 15;
constexpr auto kIdle = 30s;

// A script at the slowest speed, long enough to scroll through the whole test.
fs::path WriteScript(const fs::path& folder) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"0", "16777215", "46", "1", "0", "0", "0", "0", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$00FFFFFF  !]";
    for (int paragraph = 0; paragraph < 60; ++paragraph) {
        file << "Paragraph " << paragraph << " of a talk that nobody interrupts.\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

// The state of the X server's screen saver, from its own extension.
class SaverState {
public:
    explicit SaverState(const std::string& display)
        : m_display(XOpenDisplay(display.c_str())), m_info(XScreenSaverAllocInfo()) {}
    ~SaverState() {
        XFree(m_info);
        if (m_display != nullptr) XCloseDisplay(m_display);
    }
    SaverState(const SaverState&) = delete;
    SaverState& operator=(const SaverState&) = delete;

    bool Reachable() const {
        int eventBase = 0, errorBase = 0;
        return m_display != nullptr && m_info != nullptr &&
               XScreenSaverQueryExtension(m_display, &eventBase, &errorBase) != 0;
    }
    bool On() {
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), m_info);
        return m_info->state == ScreenSaverOn;
    }

private:
    Display* m_display;
    XScreenSaverInfo* m_info;
};

TEST(PresentationScreenSaver, StaysOffWhileThePresentationRunsAndComesBackAfterIt) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const PrivateDisplay display;
    ASSERT_FALSE(display.name().empty()) << "the X server did not start";
    // The commands the test runs (xset, xdotool) talk to this server too.
    setenv("DISPLAY", display.name().c_str(), 1);
    int exitCode = -1;
    RunCommand({"xset", "s", std::to_string(kSaverSeconds), "0"}, &exitCode);
    ASSERT_EQ(exitCode, 0) << "xset could not set the screen saver";
    SaverState saver(display.name());
    ASSERT_TRUE(saver.Reachable()) << "the server has no screen saver extension";

    const TemporaryFolder home;
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"), {WriteScript(home.path()), "/A"},
                              {{"DISPLAY", display.name()},
                               {"HOME", home.path()},
                               {"XDG_CONFIG_HOME", home.File("config")},
                               {"XDG_DATA_HOME", home.File("data")},
                               {"XDG_CACHE_HOME", home.File("cache")},
                               // No desktop here: the X server's own saver is the one to hold.
                               {"DBUS_SESSION_BUS_ADDRESS", ""}});
    ASSERT_TRUE(
        WaitUntil([] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); }, kPatience))
        << "no presentation window";

    // Left alone for twice the saver's time, the saver must not come once.
    const Clock::time_point idleEnd = Clock::now() + kIdle;
    bool saverCame = false;
    while (Clock::now() < idleEnd && !saverCame) {
        saverCame = WaitUntil([&] { return saver.On(); }, 500ms);
    }
    EXPECT_FALSE(saverCame) << "the screen saver started during the presentation";
    ASSERT_TRUE(presentation.IsRunning()) << "the presentation ended by itself";

    RunCommand({"xdotool", "key", "Escape"});
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
    // The key reset the idle time: the saver comes again some 15 seconds later.
    EXPECT_TRUE(WaitUntil([&] { return saver.On(); }, kPatience))
        << "the screen saver stayed off after the presentation";
}

}  // namespace
