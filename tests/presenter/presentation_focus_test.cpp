// The picture keeps the keyboard: whatever leaves the keyboard on no window while a presentation
// runs (a window of the start going, a program giving up the focus), the picture takes it back,
// during the start and long after it, and Esc then ends the presentation. A window of another
// program keeps a focus the user gave it (see the start tests).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/focus_watch.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 30s;
// Long past the start's own taking of the keyboard, however slow the machine.
constexpr auto kWatched = 5s;

fs::path WriteScript(const fs::path& folder) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"0", "16777215", "46", "5", "0", "0", "0", "0", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$00FFFFFF  !]";
    for (int paragraph = 0; paragraph < 20; ++paragraph) {
        file << "Paragraph " << paragraph << " of the talk, long enough to wrap over a line.\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

const char* NameOf(NoWindow where) {
    switch (where) {
        case NoWindow::kNone:
            return "no focus at all";
        case NoWindow::kPointerRoot:
            return "the pointer's window";
        case NoWindow::kRootWindow:
            return "the root window";
    }
    return "";
}

TEST(PresentationFocus, ThePictureTakesBackAKeyboardLeftOnNoWindow) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const TemporaryFolder home;
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteScript(home.path()).string(), "/A"},
                              {{"HOME", home.path()},
                               {"XDG_CONFIG_HOME", home.File("config")},
                               {"XDG_DATA_HOME", home.File("data")},
                               {"XDG_CACHE_HOME", home.File("cache")}});
    std::vector<std::string> pictures;
    ASSERT_TRUE(WaitUntil(
        [&] { return !(pictures = VisibleWindows("^Lumacue Pro Presentation$")).empty(); },
        kPatience));
    const std::string picture = pictures.front();
    ASSERT_TRUE(WaitUntil([&] { return HoldsKeyboardFocus(picture); }, kPatience))
        << "the picture never took the keyboard";

    // Again and again, through the start and after it: each time the picture takes it back.
    const NoWindow places[] = {NoWindow::kNone, NoWindow::kPointerRoot, NoWindow::kRootWindow};
    const Clock::time_point firstHeld = Clock::now();
    int drops = 0;
    while (Clock::now() - firstHeld < kWatched) {
        const NoWindow where = places[drops++ % 3];
        SCOPED_TRACE(std::string("keyboard left on ") + NameOf(where) + ", " +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        Clock::now() - firstHeld)
                                        .count()) +
                     " ms after the picture first held it");
        ASSERT_TRUE(LeaveKeyboardOnNoWindow(where));
        ASSERT_TRUE(WaitUntil([&] { return HoldsKeyboardFocus(picture); }, kPatience))
            << "the picture did not take the keyboard back";
    }
    EXPECT_GE(drops, 3);

    RunCommand({"xdotool", "key", "Escape"});
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
}

}  // namespace
