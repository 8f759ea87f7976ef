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
#include <iterator>
#include <sstream>
#include <thread>

#include "script/script_file.h"
#include "tests/support/child_process.h"
#include "tests/support/private_display.h"
#include "tests/support/screen_picture.h"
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

bool IsStartScriptIn(const std::string& path, const std::string& folder) {
    const std::filesystem::path file(path);
    return file.parent_path() == std::filesystem::path(folder) &&
           file.filename().string().starts_with("lumacue-start-");
}

// The files Start wrote for presentations into `folder`.
std::vector<std::string> StartScriptsIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (IsStartScriptIn(entry.path(), folder)) found.push_back(entry.path());
    }
    return found;
}

struct Presentation {
    pid_t pid = 0;
    std::string script;
};

// Live processes of this program presenting a script that Start wrote into `folder`, found by
// their argument vectors.
std::vector<Presentation> PresentationsIn(const std::string& folder) {
    std::vector<Presentation> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const std::vector<std::string> arguments = CommandLineOf(pid);
        if (arguments.size() == 3 && IsStartScriptIn(arguments[1], folder) &&
            arguments[2] == "/A" && IsThisProgram(pid)) {
            found.push_back({pid, arguments[1]});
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
// The middle of the initial speed list (the Scroll Settings group at 705, 296; the list at 4, 30,
// 168 x 23 in its client area).
constexpr TPoint kSpeedPoint{795, 353};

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

    // Presses Start until one presentation of a script in the data folder runs: Start comes
    // back only after its pause. True when it does; `presentations` then holds it.
    bool StartAgain(const std::string& editorWindow, std::vector<Presentation>& presentations) {
        return WaitUntil(
            [&] {
                ClickInEditor(editorWindow, kStartPoint);
                return WaitUntil(
                    [&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; }, 1s);
            },
            kPatience);
    }

    // The one editor window once it shows; empty when none does.
    static std::string WaitForEditorWindow() {
        std::vector<std::string> windows;
        WaitUntil([&] { return (windows = VisibleWindows(kEditorTitle)).size() == 1; }, kPatience);
        return windows.size() == 1 ? windows[0] : std::string();
    }

    TemporaryFolder m_folder;
    std::string m_dataHome = m_folder.File("data \"home\" 1");
};

TEST_F(StartBlackBox, StartPresentsTheTypedScriptInASecondProcess) {
    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", m_dataHome}});
    const std::string editorWindow = WaitForEditorWindow();
    ASSERT_FALSE(editorWindow.empty()) << "the editor window did not appear";

    ClickInEditor(editorWindow, kTextPoint);
    RunCommand({"xdotool", "key", "ctrl+a"});
    RunCommand({"xdotool", "type", "--delay", "30", "Hello teleprompter"});
    ClickInEditor(editorWindow, kStartPoint);

    std::vector<Presentation> presentations;
    ASSERT_TRUE(WaitUntil([&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; },
                          kPatience))
        << "no presentation process with the argument vector [lumacue-start-*.tpt, /A]";
    const std::string script = presentations[0].script;
    EXPECT_THAT(ReadScriptFile(script),
                ElementsAre("0", "16777215", "46", "5", "0", "0", "0", "0", "0",
                            "[@$00FFFFFF  !]Hello teleprompter[!SECTIONEND@]"));
    EXPECT_EQ(std::filesystem::status(script).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "others may read the script being presented";
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience))
        << "the presentation shows no full-screen window";
    EndWithEsc(presentations[0].pid, editorWindow);
    EXPECT_TRUE(editor.IsRunning()) << "the editor ended with the presentation";
    EXPECT_FALSE(std::filesystem::exists(script))
        << "the presented script outlived its presentation";

    // Start comes back after its pause: press it until a new presentation starts.
    ASSERT_TRUE(StartAgain(editorWindow, presentations)) << "Start did not become usable again";
    EXPECT_NE(presentations[0].script, script) << "a second Start wrote the first one's file";
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    EndWithEsc(presentations[0].pid, editorWindow);
    EXPECT_TRUE(editor.IsRunning());
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The editor's presets: white text on black.
constexpr uint32_t kBlack = 0x000000;

// How the picture moved between two screenshots taken at least `apart` from each other.
struct Movement {
    int shift = 0;                // pixels upwards; negative: downwards
    double fastestPerSecond = 0;  // the speed if it all happened in the shortest time possible
    bool read = false;
};

Movement WatchMovement(const std::string& folder, std::chrono::milliseconds apart) {
    const ScreenPicture before = TakeScreenPicture(folder);
    std::this_thread::sleep_for(apart);
    const ScreenPicture after = TakeScreenPicture(folder);
    Movement movement;
    // Both pictures must show text: the first may still be the editor window the full-screen
    // one is about to cover, and text scrolling in from below the screen is not there yet.
    movement.read = before.Read() && after.Read() && before.HasInk(kBlack) && after.HasInk(kBlack);
    movement.shift = UpwardShift(before, after, kBlack);
    const double shortest = std::chrono::duration<double>(after.begun - before.taken).count();
    movement.fastestPerSecond = std::abs(movement.shift) / std::max(shortest, 0.001);
    return movement;
}

bool ShowsStillText(const std::string& folder) {
    const ScreenPicture before = TakeScreenPicture(folder);
    std::this_thread::sleep_for(400ms);
    const ScreenPicture after = TakeScreenPicture(folder);
    return before.Read() && before.HasInk(kBlack) && before.SamePixels(after);
}

void Key(const std::string& name) {
    int exitCode = -1;
    RunCommand({"xdotool", "key", name}, &exitCode);
    ASSERT_EQ(exitCode, 0) << name;
}

// With the editor holding the keyboard and no window manager to hand it over, the presentation
// takes the keys itself: none of them reaches the editor, and the user's script stays as it was.
TEST_F(StartBlackBox, ThePresentationTakesTheKeyboardFromTheEditor) {
    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", m_dataHome}});
    const std::string editorWindow = WaitForEditorWindow();
    ASSERT_FALSE(editorWindow.empty()) << "the editor window did not appear";

    // Initial speed 1 (50 pixels a second), so the sample text stays on screen for minutes.
    // Typing "1" picks the one item that starts with it however often it arrives, so a key
    // lost on a loaded machine does not change the speed chosen.
    ClickInEditor(editorWindow, kSpeedPoint);
    Key("Escape");
    for (int i = 0; i < 3; ++i) Key("1");
    ClickInEditor(editorWindow, kTextPoint);
    ClickInEditor(editorWindow, kStartPoint);
    std::vector<Presentation> presentations;
    ASSERT_TRUE(WaitUntil([&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; },
                          kPatience));
    const std::string scriptAtStart = FileBytes(presentations[0].script);
    ASSERT_EQ(ReadScriptFile(presentations[0].script).at(3), "1")
        << "the initial speed was not set";

    // Wait until the text moves on the full-screen picture, then pause it.
    ASSERT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    const std::string folder = m_folder.path();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Movement movement = WatchMovement(folder, 500ms);
            return movement.read && movement.shift > 0;
        },
        kPatience))
        << "the presentation shows no scrolling text";
    Key("space");
    EXPECT_TRUE(WaitUntil([&] { return ShowsStillText(folder); }, kPatience))
        << "Space did not pause the presentation";

    // Speed 0 (1 pixel a second), then on again.
    Key("0");
    Key("space");
    Movement slow;
    EXPECT_TRUE(WaitUntil(
        [&] {
            slow = WatchMovement(folder, 1500ms);
            return slow.read && slow.shift > 0;
        },
        kPatience))
        << "Space did not resume the presentation";
    EXPECT_LT(slow.fastestPerSecond, 25) << "the digit did not set the speed";

    Key("d");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Movement movement = WatchMovement(folder, 1500ms);
            return movement.read && movement.shift < 0;
        },
        kPatience))
        << "d did not turn the scroll back";
    Key("u");
    EXPECT_TRUE(WaitUntil(
        [&] {
            const Movement movement = WatchMovement(folder, 1500ms);
            return movement.read && movement.shift > 0;
        },
        kPatience))
        << "u did not turn the scroll on again";

    Key("Escape");
    std::optional<int> exitCode;
    EXPECT_TRUE(WaitUntil([&] { return (exitCode = ExitCodeOf(presentations[0].pid)).has_value(); },
                          kPatience))
        << "Esc did not end the presentation";
    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(editor.IsRunning());

    // Start again writes the editor's script as it now stands: byte for byte what it was.
    ASSERT_TRUE(StartAgain(editorWindow, presentations));
    EXPECT_EQ(FileBytes(presentations[0].script), scriptAtStart);
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    EndWithEsc(presentations[0].pid, editorWindow);
}

// Keys typed just after a click on Start are meant for the presentation, which may not have the
// keyboard yet on a busy machine: none of them may land in the script.
TEST_F(StartBlackBox, KeysRightAfterStartNeverReachTheScript) {
    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", m_dataHome}});
    const std::string editorWindow = WaitForEditorWindow();
    ASSERT_FALSE(editorWindow.empty()) << "the editor window did not appear";
    ClickInEditor(editorWindow, kTextPoint);
    RunCommand({"xdotool", "key", "ctrl+a"});
    RunCommand({"xdotool", "type", "--delay", "30", "Hello teleprompter"});

    ClickInEditor(editorWindow, kStartPoint);
    std::this_thread::sleep_for(100ms);
    RunCommand({"xdotool", "type", "--delay", "20", " a"});
    std::vector<Presentation> presentations;
    ASSERT_TRUE(WaitUntil([&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; },
                          kPatience));
    const std::string scriptAtStart = FileBytes(presentations[0].script);
    ASSERT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    EndWithEsc(presentations[0].pid, editorWindow);

    // Start again writes the editor's script as it now stands: byte for byte what it was.
    ASSERT_TRUE(StartAgain(editorWindow, presentations));
    EXPECT_EQ(FileBytes(presentations[0].script), scriptAtStart);
    EXPECT_TRUE(WaitUntil([&] { return !FullScreenWindows(editorWindow).empty(); }, kPatience));
    EndWithEsc(presentations[0].pid, editorWindow);
}

std::string FocusedWindow() {
    std::string focused = RunCommand({"xdotool", "getwindowfocus"});
    while (!focused.empty() && focused.back() == '\n') focused.pop_back();
    return focused;
}

// Start while this editor's presentation runs brings that presentation back to the front with
// the keyboard, instead of opening a second one behind the editor where Esc cannot reach it.
TEST_F(StartBlackBox, StartWhilePresentingBringsThePresentationBack) {
    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", m_dataHome}});
    const std::string editorWindow = WaitForEditorWindow();
    ASSERT_FALSE(editorWindow.empty()) << "the editor window did not appear";
    ClickInEditor(editorWindow, kStartPoint);
    std::vector<Presentation> presentations;
    ASSERT_TRUE(WaitUntil([&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; },
                          kPatience));
    std::vector<std::string> pictures;
    ASSERT_TRUE(WaitUntil([&] { return !(pictures = FullScreenWindows(editorWindow)).empty(); },
                          kPatience));

    // The user brings the editor forward and keeps working in it for a moment, then presses
    // Start again (it comes back after its pause).
    ASSERT_TRUE(WaitUntil(
        [&] {
            RunCommand({"xdotool", "windowraise", editorWindow});
            RunCommand({"xdotool", "windowfocus", "--sync", editorWindow});
            std::this_thread::sleep_for(500ms);
            return FocusedWindow() == editorWindow;
        },
        kPatience))
        << "the editor does not keep the keyboard";
    ASSERT_TRUE(WaitUntil(
        [&] {
            ClickInEditor(editorWindow, kStartPoint);
            return WaitUntil(
                [&] {
                    return FocusedWindow() == pictures[0] ||
                           PresentationsIn(m_dataHome).size() != 1;
                },
                1s);
        },
        kPatience));
    EXPECT_EQ(PresentationsIn(m_dataHome).size(), 1u) << "a second presentation started";
    EXPECT_EQ(FocusedWindow(), pictures[0]);
    for (const Presentation& presentation : PresentationsIn(m_dataHome)) {
        EndWithEsc(presentation.pid, editorWindow);
    }
}

// Two monitors, the editor on the left one and the presentation on the right one: once the
// picture is up, nothing else of the presentation process is on the screen (its start window
// would sit frozen over the editor), and the editor, given the keyboard, keeps it.
TEST_F(StartBlackBox, OnTwoMonitorsOnlyThePictureJoinsTheEditor) {
    const PrivateDisplay display({.screen = "3840x1080x24"});
    ASSERT_FALSE(display.name().empty());
    setenv("DISPLAY", display.name().c_str(), 1);
    for (const char* monitor : {"LEFT 1920/508x1080/286+0+0", "RIGHT 1920/508x1080/286+1920+0"}) {
        std::istringstream words(monitor);
        std::vector<std::string> command{"xrandr", "--setmonitor"};
        for (std::string word; words >> word;) command.push_back(word);
        command.push_back("none");
        int exitCode = -1;
        RunCommand(command, &exitCode);
        ASSERT_EQ(exitCode, 0) << monitor;
    }
    const std::string config = m_folder.File("config");
    std::filesystem::create_directories(config + "/Lumacue Pro");
    std::ofstream(config + "/Lumacue Pro/Lumacue Pro.conf") << "[presentation]\nscreen=RIGHT\n";

    ChildProcess editor(
        Executable(), {},
        {{"XDG_DATA_HOME", m_dataHome}, {"XDG_CONFIG_HOME", config}, {"DISPLAY", display.name()}});
    const std::string editorWindow = WaitForEditorWindow();
    ASSERT_FALSE(editorWindow.empty()) << "the editor window did not appear";
    ClickInEditor(editorWindow, kStartPoint);
    std::vector<Presentation> presentations;
    ASSERT_TRUE(WaitUntil([&] { return (presentations = PresentationsIn(m_dataHome)).size() == 1; },
                          kPatience));
    ASSERT_TRUE(WaitUntil([&] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); },
                          kPatience));
    const std::string picture = VisibleWindows("^Lumacue Pro Presentation$").front();

    std::vector<std::string> others;
    EXPECT_TRUE(WaitUntil(
        [&] {
            std::istringstream ids(
                RunCommand({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                            std::to_string(presentations[0].pid), "--name", "."}));
            others.clear();
            for (std::string id; std::getline(ids, id);) {
                if (!id.empty() && id != picture) others.push_back(id);
            }
            return others.empty();
        },
        kPatience))
        << others.size() << " more windows of the presentation process on the screen";

    // The editor works on beside the picture: what is typed there is what Start presents next.
    // Without a window manager a click does not move the keyboard; the user's choice is made
    // as a window manager would make it.
    RunCommand({"xdotool", "windowfocus", "--sync", editorWindow});
    ClickInEditor(editorWindow, kTextPoint);
    RunCommand({"xdotool", "key", "ctrl+a"});
    RunCommand({"xdotool", "type", "--delay", "30", "Typed beside the picture"});
    RunCommand({"xdotool", "windowfocus", "--sync", picture});
    RunCommand({"xdotool", "key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return PresentationsIn(m_dataHome).empty(); }, kPatience));
    ASSERT_TRUE(StartAgain(editorWindow, presentations));
    EXPECT_EQ(ReadScriptFile(presentations[0].script).back(),
              "[@$00FFFFFF  !]Typed beside the picture[!SECTIONEND@]");
    ASSERT_TRUE(WaitUntil([&] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); },
                          kPatience));
    RunCommand(
        {"xdotool", "windowfocus", "--sync", VisibleWindows("^Lumacue Pro Presentation$").front()});
    RunCommand({"xdotool", "key", "Escape"});
    EXPECT_TRUE(WaitUntil([&] { return PresentationsIn(m_dataHome).empty(); }, kPatience));
}

// Run from the command line, a presentation shows the editor window for a moment before the
// picture covers it. Clicks on that window's Start and Enter there save and launch nothing.
TEST_F(StartBlackBox, TheWindowShownWhileAPresentationStartsTakesNoInput) {
    const std::string script = m_folder.File("script.tpt");
    {
        std::ofstream file(script, std::ios::binary);
        for (const char* setting : {"0", "16777215", "46", "1", "0", "0", "0", "0", "0"}) {
            file << setting << "\r\n";
        }
        file << "[@$00FFFFFF  !]The script of the day[!SECTIONEND@]\r\n";
    }
    // The moment is short; on a busy machine the picture may cover the window before a click
    // gets there, so the start is tried a few times.
    int clicks = 0;
    for (int attempt = 0; attempt < 5 && clicks == 0; ++attempt) {
        ChildProcess presentation(Executable(), {script, "/A"}, {{"XDG_DATA_HOME", m_dataHome}});
        const std::string window = WaitForEditorWindow();
        ASSERT_FALSE(window.empty());
        while (FullScreenWindows(window).empty() && presentation.IsRunning() && clicks < 100) {
            ClickInEditor(window, kStartPoint);
            RunCommand({"xdotool", "key", "Return"});
            ++clicks;
        }
        std::vector<std::string> pictures;
        ASSERT_TRUE(
            WaitUntil([&] { return !(pictures = FullScreenWindows(window)).empty(); }, kPatience));

        EXPECT_TRUE(StartScriptsIn(m_dataHome).empty()) << "the window saved its text";
        EXPECT_TRUE(PresentationsIn(m_dataHome).empty()) << "the window launched a presentation";
        // A click that reached the window just as the picture covered it may have taken the
        // keyboard there (no window manager keeps it on the picture): Esc goes to the picture.
        RunCommand({"xdotool", "windowfocus", "--sync", pictures.front()});
        Key("Escape");
        EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
        EXPECT_TRUE(std::filesystem::exists(script)) << "the user's own script was removed";
    }
    if (clicks == 0) GTEST_SKIP() << "the presentation always covered the window before a click";
}

}  // namespace
