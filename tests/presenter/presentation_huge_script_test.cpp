// The real program in presentation mode with a script of one huge line: the window takes Esc
// as soon as it shows. It runs alone, as reading 60 MB loads the machine.
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A script of one line of 60 MB, as an outside audit tried it.
fs::path WriteHugeOneLineScript(const fs::path& folder) {
    const fs::path path = folder / "huge.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "16777215", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    std::string megabyte;
    while (megabyte.size() < (1u << 20)) megabyte += "presenter reads slowly ";
    file << "[@$000000FF  !]";
    for (int i = 0; i < 60; ++i) file << megabyte;
    file << "[!SECTIONEND@]\r\n";
    return path;
}

TEST(PresentationBlackBox, AHugeOneLineScriptHearsEscAsSoonAsItShows) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteHugeOneLineScript(folder).string(), "/A"},
                              {{"HOME", folder.string()}});
    // Reading 60 MB takes its time before the window shows; only what follows counts.
    ASSERT_TRUE(WaitUntil([] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); },
                          milliseconds(90000)));
    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    // The bound only tells a deaf window from one that listens: laying the whole line out
    // before the first frame kept Esc waiting for 20 seconds.
    EXPECT_EQ(presentation.WaitForExit(milliseconds(10000)), std::optional<int>(0));
}

}  // namespace
