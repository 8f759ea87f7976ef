// Starts the real program on a private X display and looks at the windows it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/support/child_process.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "^Lumacue Pro$";

std::string Executable() {
    const char* path = std::getenv("LUMACUE_EXECUTABLE");
    return path != nullptr ? path : "";
}

class RunModes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        std::ofstream(m_folder.File("talk.tpt"), std::ios::binary)
            << "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
               "[@$00FFFFFF  !]Good evening.[!SECTIONEND@]\r\n";
        std::ofstream(m_folder.File("short.tpt"), std::ios::binary)
            << "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n";
    }

    std::map<std::string, std::string> Environment() const {
        return {{"XDG_DATA_HOME", m_folder.path()}};
    }

    TemporaryFolder m_folder;
};

TEST_F(RunModes, ArgumentsThatDoNotAskForAPresentationStayTheEditor) {
    const std::string script = m_folder.File("talk.tpt");
    const std::vector<std::vector<std::string>> shapes = {
        {}, {script}, {script, "/a"}, {"/A", script}};
    for (const auto& arguments : shapes) {
        SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front() + " ...");
        ChildProcess program(Executable(), arguments, Environment());
        ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kTitle).size() == 1; }, 20s))
            << "the editor window did not appear";
        // Long past the moment a presentation would have taken over.
        std::this_thread::sleep_for(1500ms);
        EXPECT_TRUE(program.IsRunning());
        EXPECT_EQ(VisibleWindows(kTitle).size(), 1u) << "something other than the editor showed";
        EXPECT_TRUE(VisibleWindows("^Lumacue Pro Presentation$").empty());
    }
}

TEST_F(RunModes, AScriptThatCannotBeLoadedShowsTheErrorAndLeavesTheEditor) {
    const std::vector<std::string> badScripts = {m_folder.File("missing.tpt"), m_folder.path(),
                                                 m_folder.File("short.tpt")};
    for (const auto& script : badScripts) {
        SCOPED_TRACE(script);
        ChildProcess program(Executable(), {script, "/A"}, Environment());
        std::vector<std::string> windows;
        ASSERT_TRUE(WaitUntil(
            [&] {
                windows = VisibleWindows(kTitle);
                return windows.size() == 2;
            },
            20s))
            << "no error box next to the editor";
        EXPECT_TRUE(program.IsRunning());

        // Going on from the error box leaves a working editor.
        const std::string box =
            WindowSize(windows[0]).width < WindowSize(windows[1]).width ? windows[0] : windows[1];
        RunCommand({"xdotool", "windowfocus", "--sync", box});
        RunCommand({"xdotool", "key", "Return"});
        EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kTitle).size() == 1; }, 10s))
            << "the error box did not close";
        EXPECT_TRUE(program.IsRunning());
    }
}

}  // namespace
