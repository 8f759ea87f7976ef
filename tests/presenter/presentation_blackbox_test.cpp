// The real program in presentation mode on a private display: what the presenter sees on the
// screen and what the keys do to it.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr uint8_t kBackGrey = 0x80;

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

struct Screenshot {
    std::vector<uint8_t> rgb;

    bool IsBackground(int x, int y) const {
        const std::size_t at = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
        return rgb[at] == kBackGrey && rgb[at + 1] == kBackGrey && rgb[at + 2] == kBackGrey;
    }
    std::vector<int> InkPerRow() const {
        std::vector<int> ink(kHeight, 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) ink[std::size_t(y)] += IsBackground(x, y) ? 0 : 1;
        }
        return ink;
    }
    bool operator==(const Screenshot&) const = default;
};

Screenshot TakeScreenshot(const fs::path& folder) {
    const fs::path file = folder / "screen.rgb";
    int exitCode = -1;
    RunCommand({"import", "-window", "root", "-depth", "8", "rgb:" + file.string()}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    std::ifstream in(file, std::ios::binary);
    Screenshot shot{std::vector<uint8_t>(std::size_t(kWidth) * kHeight * 3)};
    in.read(reinterpret_cast<char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()));
    EXPECT_TRUE(in.good());
    return shot;
}

// How far the picture moved up from `before` to `after` (negative: down), found as the shift
// that best lines up the rows' ink.
int UpwardShift(const Screenshot& before, const Screenshot& after) {
    const std::vector<int> a = before.InkPerRow(), b = after.InkPerRow();
    int best = 0;
    double bestCost = 1e300;
    for (int shift = -1000; shift <= 1000; ++shift) {
        double cost = 0;
        int rows = 0;
        for (int y = 0; y < kHeight; ++y) {
            if (y + shift < 0 || y + shift >= kHeight) continue;
            cost += std::abs(b[std::size_t(y)] - a[std::size_t(y + shift)]);
            ++rows;
        }
        if (rows > 300 && cost / rows < bestCost) bestCost = cost / rows, best = shift;
    }
    return best;
}

bool WaitForPresentationWindow() {
    return WaitUntil([] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); },
                     milliseconds(20000));
}

TEST(PresentationBlackBox, KeysDriveTheScrollAndEscEndsTheProgram) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteScript(folder).string(), "/A"}, {{"HOME", folder.string()}});
    ASSERT_TRUE(WaitForPresentationWindow());
    Pause(1500);  // text scrolls into view from the bottom

    const Screenshot start = TakeScreenshot(folder);
    Pause(600);
    const Screenshot later = TakeScreenshot(folder);
    ASSERT_NE(start, later);
    const int fastShift = UpwardShift(start, later);
    EXPECT_GT(fastShift, 0);

    Key("0");  // 1 pixel a second instead of 150
    Pause(100);
    const Screenshot slowStart = TakeScreenshot(folder);
    Pause(600);
    const int slowShift = UpwardShift(slowStart, TakeScreenshot(folder));
    EXPECT_GE(slowShift, 0);
    EXPECT_LT(slowShift * 2, fastShift);

    Key("space");
    Pause(300);
    const Screenshot paused = TakeScreenshot(folder);
    Key("2");  // a digit changes the speed but does not end the pause
    Pause(800);
    EXPECT_EQ(TakeScreenshot(folder), paused);

    Key("space");
    Pause(300);
    const Screenshot resumed = TakeScreenshot(folder);
    Pause(500);
    EXPECT_GT(UpwardShift(resumed, TakeScreenshot(folder)), 0);

    Key("D");
    Pause(200);
    const Screenshot back = TakeScreenshot(folder);
    Pause(500);
    EXPECT_LT(UpwardShift(back, TakeScreenshot(folder)), 0);

    Key("u");
    Pause(200);
    const Screenshot on = TakeScreenshot(folder);
    Pause(500);
    EXPECT_GT(UpwardShift(on, TakeScreenshot(folder)), 0);

    Key("Escape");
    // The bound only tells a hang from an ending.
    EXPECT_EQ(presentation.WaitForExit(milliseconds(10000)), std::optional<int>(0));
}

}  // namespace
