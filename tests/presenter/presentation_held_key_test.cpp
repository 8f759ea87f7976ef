// A held key acts once in the real program: Space held longer than the keyboard's repeat delay
// pauses the prompt and leaves it paused, also while other programs keep the processor busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr uint32_t kBackground = 0x000000;

fs::path WriteScript(const fs::path& folder) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"0", "16777215", "46", "2", "0", "0", "0", "0", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$00FFFFFF  !]";
    for (int line = 0; line < 1500; ++line) {
        file << "Line " << line;
        for (int word = 0; word < (line * 7) % 11; ++word) file << " word";
        file << "\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int exitCode = -1;
    RunCommand(command, &exitCode);
    ASSERT_EQ(exitCode, 0);
}

// Whether the text on the screen moves within `gap`.
bool Moves(const fs::path& folder, std::chrono::milliseconds gap) {
    const ScreenPicture before = TakeScreenPicture(folder.string());
    std::this_thread::sleep_for(gap);
    const ScreenPicture after = TakeScreenPicture(folder.string());
    return before.Read() && after.Read() && before.HasInk(kBackground) && !before.SamePixels(after);
}

bool StandsStill(const fs::path& folder) {
    const ScreenPicture before = TakeScreenPicture(folder.string());
    std::this_thread::sleep_for(800ms);
    const ScreenPicture after = TakeScreenPicture(folder.string());
    return before.Read() && before.HasInk(kBackground) && before.SamePixels(after);
}

// Holds of Space for 1.5 s from a running prompt; returns how many left it paused.
constexpr int kHolds = 5;

int PausedAfterHolds(const fs::path& folder) {
    int paused = 0;
    for (int hold = 0; hold < kHolds; ++hold) {
        EXPECT_TRUE(WaitUntil([&] { return Moves(folder, 500ms); }, kPatience))
            << "the prompt does not run before hold " << hold;
        Xdotool({"keydown", "space"});
        std::this_thread::sleep_for(1500ms);
        Xdotool({"keyup", "space"});
        // A picture that stands still twice in a row: paused, not just a slow frame.
        if (StandsStill(folder) && StandsStill(folder)) ++paused;
        Xdotool({"key", "space"});
    }
    return paused;
}

TEST(PresentationHeldKey, HeldSpacePausesOnceEvenUnderLoad) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteScript(folder).string(), "/A"}, {{"HOME", folder.string()}});
    ASSERT_TRUE(
        WaitUntil([] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); }, kPatience));

    EXPECT_EQ(PausedAfterHolds(folder), kHolds);
    {
        // One busy loop per processor, and one more.
        std::vector<std::unique_ptr<ChildProcess>> hogs;
        const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i <= processors; ++i) {
            hogs.push_back(std::make_unique<ChildProcess>(
                "/bin/sh", std::vector<std::string>{"-c", "while :; do :; done"}));
        }
        EXPECT_EQ(PausedAfterHolds(folder), kHolds) << "while the processor is busy";
    }
    Xdotool({"key", "Escape"});
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
}

}  // namespace
