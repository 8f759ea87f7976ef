// Starts the real editor on a private X display, types a script, presses Start and looks at the
// presentation process it launches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "script/script_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

constexpr const char* kEditorTitle = "^Lumacue Pro$";
// Generous bounds for a loaded machine; they only stop a broken run from hanging.
constexpr auto kPatience = 30s;

std::string Executable() {
    const char* path = std::getenv("LUMACUE_EXECUTABLE");
    return path != nullptr ? path : "";
}

std::vector<std::string> CommandLineOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
    return arguments;
}

bool IsThisProgram(pid_t pid) {
    std::error_code error;
    return std::filesystem::equivalent("/proc/" + std::to_string(pid) + "/exe", Executable(),
                                       error);
}

// Live processes of this program presenting `script`, found by their argument vectors.
std::vector<pid_t> PresentationsOf(const std::string& script) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const std::vector<std::string> arguments = CommandLineOf(pid);
        if (arguments.size() == 3 && arguments[1] == script && arguments[2] == "/A" &&
            IsThisProgram(pid)) {
            found.push_back(pid);
        }
    }
    return found;
}

std::string RootWindow() {
    const std::string report = RunCommand({"xwininfo", "-root"});
    const auto at = report.find("Window id: ");
    if (at == std::string::npos) return "";
    return std::to_string(std::stoul(report.substr(at + 11), nullptr, 16));
}

// Visible windows of the whole screen's size other than the editor's and the screen itself.
std::vector<std::string> FullScreenWindows(const std::string& editorWindow) {
    const std::string root = RootWindow();
    std::vector<std::string> found;
    for (const std::string& window : VisibleWindows("")) {
        const WindowGeometry size = WindowSize(window);
        if (window != editorWindow && window != root && size.width == 1920 && size.height == 1080) {
            found.push_back(window);
        }
    }
    return found;
}

// The presentation was launched detached, so its parent has left; as the subreaper this test
// inherits it and can read how it ended. nullopt while it runs or if it ended by a signal.
std::optional<int> ExitCodeOf(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

struct TPoint {
    int x;
    int y;
};

// Places in the editor's client area at its design size: inside the text, and the middle of
// Start (the Scroll group at 705, 504, its client area 2, 16 further in, the button at 4, 126,
// 168 x 25 there).
constexpr TPoint kTextPoint{350, 300};
constexpr TPoint kStartPoint{795, 658};

void ClickInEditor(const std::string& window, TPoint point) {
    RunCommand({"xdotool", "mousemove", "--window", window, std::to_string(point.x),
                std::to_string(point.y), "click", "1"});
}

// Esc to the full-screen window; the process must end with exit code 0.
void EndWithEsc(pid_t presentation, const std::string& editorWindow) {
    const std::vector<std::string> fullScreen = FullScreenWindows(editorWindow);
    if (!fullScreen.empty()) RunCommand({"xdotool", "windowfocus", "--sync", fullScreen[0]});
    RunCommand({"xdotool", "key", "Escape"});
    std::optional<int> exitCode;
    EXPECT_TRUE(
        WaitUntil([&] { return (exitCode = ExitCodeOf(presentation)).has_value(); }, kPatience))
        << "Esc did not end the presentation";
    EXPECT_EQ(exitCode, 0);
}

class StartBlackBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        // Blanks and quotes in the data folder must reach the presentation whole.
        std::filesystem::create_directory(m_dataHome);
    }

    std::string TempScript() const { return m_dataHome + "/temp.tmp"; }

    TemporaryFolder m_folder;
    std::string m_dataHome = m_folder.File("data \"home\" 1");
};

TEST_F(StartBlackBox, StartPresentsTheTypedScriptInASecondProcess) {
    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", m_dataHome}});
    std::vector<std::string> windows;
    ASSERT_TRUE(
        WaitUntil([&] { return (windows = VisibleWindows(kEditorTitle)).size() == 1; }, kPatience))
        << "the editor window did not appear";
    const std::string editorWindow = windows[0];

    ClickInEditor(editorWindow, kTextPoint);
    RunCommand({"xdotool", "key", "--clearmodifiers", "ctrl+a"});
    RunCommand({"xdotool", "type", "--delay", "30", "Hello teleprompter"});
    ClickInEditor(editorWindow, kStartPoint);

    std::vector<pid_t> presentations;
    ASSERT_TRUE(WaitUntil(
        [&] { return (presentations = PresentationsOf(TempScript())).size() == 1; }, kPatience))
        << "no presentation process with the argument vector [temp.tmp, /A]";
    EXPECT_THAT(ReadScriptFile(TempScript()),
                ElementsAre("0", "16777215", "46", "5", "0", "0", "0", "0", "0",
                            "[@$00FFFFFF  !]Hello teleprompter[!SECTIONEND@]"));
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience))
        << "the presentation shows no full-screen window";
    EndWithEsc(presentations[0], editorWindow);
    EXPECT_TRUE(editor.IsRunning()) << "the editor ended with the presentation";

    // Start comes back after its pause: press it until a new presentation starts.
    ASSERT_TRUE(WaitUntil(
        [&] {
            ClickInEditor(editorWindow, kStartPoint);
            return WaitUntil(
                [&] { return (presentations = PresentationsOf(TempScript())).size() == 1; }, 1s);
        },
        kPatience))
        << "Start did not become usable again";
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    EndWithEsc(presentations[0], editorWindow);
    EXPECT_TRUE(editor.IsRunning());
}

}  // namespace
