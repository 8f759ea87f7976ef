// Starts the real editor on a private X display, leaves unsaved work in it, ends it the ways an
// editor ends (its window closed, SIGTERM, SIGKILL) and brings the work back in the next one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "script/script_file.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/x_window.h"

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kEditorTitle = "^Lumacue Pro$";
constexpr const char* kSaveDialogTitle = "^Save As$";
constexpr const char* kPresentationTitle = "^Lumacue Pro Presentation$";
// Generous bounds for a loaded machine; they only stop a broken run from hanging.
constexpr auto kPatience = 60s;

std::string Executable() {
    const char* path = std::getenv("LUMACUE_EXECUTABLE");
    return path != nullptr ? path : "";
}

struct TPoint {
    int x;
    int y;
};

// Places in the editor's client area at its design size: inside the text, and Flip Horizontal
// (the Scroll Settings group at 705, 296, its client area 2, 16 further in, the box at 4, 62,
// 95 x 19 there).
constexpr TPoint kTextPoint{350, 300};
constexpr TPoint kFlipHorizontalPoint{758, 383};

void Click(const std::string& window, TPoint point) {
    RunCommand({"xdotool", "mousemove", "--window", window, std::to_string(point.x),
                std::to_string(point.y), "click", "1"});
}

void Key(const std::string& keys) {
    RunCommand({"xdotool", "key", keys});
}

void Type(const std::string& text) {
    RunCommand({"xdotool", "type", "--delay", "30", text});
}

std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The recovery files in the data folder the editor was given, as full paths.
std::vector<std::string> RecoveryFiles(const std::string& dataHome) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(dataHome + "/Lumacue Pro/recovery", error)) {
        if (entry.path().extension() == ".recovery") files.push_back(entry.path());
    }
    return files;
}

std::string WaitForWindow(const char* pattern) {
    std::vector<std::string> windows;
    WaitUntil([&] { return (windows = VisibleWindows(pattern)).size() == 1; }, kPatience);
    return windows.size() == 1 ? windows[0] : std::string();
}

// Ctrl+S on an untitled script: the save dialog takes the full path as its file name. On a
// loaded machine a completion list the dialog opens while the path is typed may take a Return or
// a key of the path, and a mistyped path brings a warning over the dialog: each try dismisses
// what is in the way, types the whole path again over what the field holds, and presses Return.
void SaveAs(const std::string& path) {
    Key("ctrl+s");
    ASSERT_FALSE(WaitForWindow(kSaveDialogTitle).empty()) << "no save dialog";
    bool typed = false;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<std::string> dialogs = VisibleWindows(kSaveDialogTitle);
            if (dialogs.size() > 1) {
                Key("Return");  // the warning over the dialog
            } else if (dialogs.size() == 1) {
                if (typed) Key("ctrl+a");
                Type(path);
                Key("Return");
                typed = true;
            }
            return WaitUntil([&] { return std::filesystem::exists(path); }, 3s);
        },
        kPatience))
        << "the script was not saved";
    ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kSaveDialogTitle).empty(); }, kPatience));
}

enum class Ending { kCloseWindow, kTerminate, kHangUp, kKill };

void End(ChildProcess& editor, const std::string& window, Ending ending,
         const std::string& dataHome) {
    switch (ending) {
        case Ending::kCloseWindow:
            ASSERT_TRUE(AskWindowToClose(window));
            break;
        case Ending::kTerminate:
            ASSERT_TRUE(editor.Signal(SIGTERM));
            break;
        case Ending::kHangUp:
            ASSERT_TRUE(editor.Signal(SIGHUP));
            break;
        case Ending::kKill:
            // Only what autosave wrote before the kill can survive it.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    const std::vector<std::string> files = RecoveryFiles(dataHome);
                    return files.size() == 1 &&
                           FileBytes(files[0]).find("Hello bold more") != std::string::npos;
                },
                kPatience))
                << "autosave did not keep the text";
            ASSERT_TRUE(editor.Signal(SIGKILL));
            ASSERT_TRUE(WaitUntil([&] { return !editor.IsRunning(); }, kPatience));
            return;
    }
    EXPECT_EQ(editor.WaitForExit(kPatience), std::optional<int>(0));
}

// Leaves unsaved work (text in three runs, a ticked setting and the file name it belongs to) in
// an editor, ends that editor, restores the work in the next one and saves it there.
void LeaveAndRestore(Ending ending) {
    TemporaryFolder folder;
    const std::map<std::string, std::string> environment = {{"XDG_DATA_HOME", folder.path()}};
    const std::string script = folder.File("talk.tpt");
    {
        ChildProcess editor(Executable(), {}, environment);
        const std::string window = WaitForWindow(kEditorTitle);
        ASSERT_FALSE(window.empty()) << "the editor window did not appear";
        Click(window, kFlipHorizontalPoint);
        Click(window, kTextPoint);
        Key("ctrl+a");
        Type("Hello ");
        Key("ctrl+b");
        Type("bold");
        Key("ctrl+b");
        ASSERT_NO_FATAL_FAILURE(SaveAs(script));
        Type(" more");
        ASSERT_NO_FATAL_FAILURE(End(editor, window, ending, folder.path()));
    }
    const std::vector<std::string> left = RecoveryFiles(folder.path());
    ASSERT_THAT(left, SizeIs(1)) << "the unsaved work was not kept";
    // Only a restored file name can bring the file back.
    std::filesystem::remove(script);

    ChildProcess editor(Executable(), {}, environment);
    const std::string window = WaitForWindow(kEditorTitle);
    ASSERT_FALSE(window.empty());
    Click(window, kTextPoint);
    // The restored text counts as modified, so the new editor keeps it in a file of its own.
    // Alt+R is Restore's alone; pressed again when a loaded machine lost it or the bar was not
    // shown yet.
    ASSERT_TRUE(WaitUntil(
        [&] {
            Key("alt+r");
            return WaitUntil(
                [&] {
                    const std::vector<std::string> files = RecoveryFiles(folder.path());
                    return files.size() == 1 && files[0] != left[0];
                },
                5s);
        },
        kPatience))
        << "Restore did not take the work over";
    Key("ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(script); }, kPatience))
        << "Save did not write to the restored file name";
    EXPECT_THAT(ReadScriptFile(script), ElementsAre("0", "16777215", "46", "5", "0", "1", "0", "0",
                                                    "0", "[@$00FFFFFF  !]Hello [!SECTIONEND@]",
                                                    "[@$00FFFFFFB !]bold[!SECTIONEND@]",
                                                    "[@$00FFFFFF  !] more[!SECTIONEND@]"));
    EXPECT_TRUE(WaitUntil([&] { return RecoveryFiles(folder.path()).empty(); }, kPatience))
        << "the saved work is still kept";
    ASSERT_TRUE(AskWindowToClose(window));
    EXPECT_EQ(editor.WaitForExit(kPatience), std::optional<int>(0));
    EXPECT_THAT(RecoveryFiles(folder.path()), IsEmpty());
}

// After Restore, Save writes the file byte for byte as the first editor's Save would have.
TEST(HotExitBlackBox, UnsavedWorkComesBackHoweverTheEditorEnded) {
    ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    const std::pair<const char*, Ending> endings[] = {{"window closed", Ending::kCloseWindow},
                                                      {"SIGTERM", Ending::kTerminate},
                                                      {"SIGHUP", Ending::kHangUp},
                                                      {"SIGKILL after autosave", Ending::kKill}};
    for (const auto& [name, ending] : endings) {
        SCOPED_TRACE(name);
        LeaveAndRestore(ending);
    }
}

// A kept file as an editor that was killed leaves it: the work, and no lock that a running
// process holds.
constexpr const char* kLeftWork = R"({
    "kind": "Lumacue Pro unsaved text", "version": 1, "kept": "2026-01-02T03:04:05.000Z",
    "fileName": "", "modified": true,
    "settings": ["0", "16777215", "46", "5", "0", "0", "0", "0", "0"],
    "editorBackColor": 5263440, "text": "Left behind",
    "stretches": [{"length": 11, "face": "Sans Serif", "size": 9, "color": 16777215,
                   "bold": false, "italic": false, "underline": false, "strikeOut": false}],
    "typingFormat": {"face": "Sans Serif", "size": 9, "color": 16777215, "bold": false,
                     "italic": false, "underline": false, "strikeOut": false},
    "selection": [11, 0]
})";

// The window a presentation shows for a moment is no editor of the user's: it does not take
// kept work for itself (taking it locks it) and keeps nothing of its own.
TEST(HotExitBlackBox, APresentationNeitherTakesNorKeepsUnsavedWork) {
    ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
    TemporaryFolder folder;
    const std::string recovery = folder.File("Lumacue Pro/recovery");
    std::filesystem::create_directories(recovery);
    const std::string left = recovery + "/left.recovery";
    std::ofstream(left, std::ios::binary) << kLeftWork;
    const std::string script = folder.File("talk.tpt");
    std::ofstream(script, std::ios::binary)
        << "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
           "[@$00FFFFFF  !]Good evening.[!SECTIONEND@]\r\n";

    ChildProcess presentation(Executable(), {script, "/A"}, {{"XDG_DATA_HOME", folder.path()}});
    ASSERT_FALSE(WaitForWindow(kPresentationTitle).empty()) << "the presentation did not show";
    EXPECT_FALSE(std::filesystem::exists(left + ".lock")) << "the presentation took the kept work";
    RunCommand({"xdotool", "windowfocus", "--sync", VisibleWindows(kPresentationTitle)[0]});
    Key("Escape");
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
    EXPECT_THAT(RecoveryFiles(folder.path()), ElementsAre(left));
    EXPECT_EQ(FileBytes(left), kLeftWork);
}

// How many pixels of the screen are exactly `rgb` (0xRRGGBB).
int PixelsOfColor(const ScreenPicture& picture, uint32_t rgb) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        const uint32_t pixel = (uint32_t{picture.rgb[i]} << 16) |
                               (uint32_t{picture.rgb[i + 1]} << 8) | picture.rgb[i + 2];
        count += pixel == rgb ? 1 : 0;
    }
    return count;
}

// The editor with its data folder on a disk of its own that is full: a small tmpfs mounted in a
// mount namespace of the editor's own (as root; else in a user namespace too), so nothing on the
// machine fills up. The window says that the unsaved text cannot be kept, and says so again
// once room was made and the next change is kept.
TEST(HotExitBlackBox, AFullDiskIsShownInTheWindowAndSoIsItsEnd) {
    ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
    constexpr uint32_t kFailureNote = 0xFFD6CC;    // the note's pale red
    constexpr uint32_t kRecoveredNote = 0xD6F0CC;  // and its pale green
    constexpr int kNoteArea = 2000;                // pixels: a strip of the window, at the least
    TemporaryFolder folder;
    const std::string disk = folder.File("disk");
    std::filesystem::create_directory(disk);
    const std::string fill =
        "mount -t tmpfs -o size=1m tmpfs \"$0\" && mkdir -p \"$0/data/Lumacue Pro/recovery\" && "
        "{ head -c 2m /dev/zero > \"$0/filler\" 2>/dev/null; exec \"$1\"; }";
    std::vector<std::string> command = {"--mount", "/bin/sh", "-c", fill, disk, Executable()};
    if (::geteuid() != 0) command.insert(command.begin(), "--map-root-user");
    ChildProcess editor(
        "/usr/bin/unshare", command,
        {{"XDG_DATA_HOME", disk + "/data"}, {"XDG_CONFIG_HOME", folder.File("config")}});
    const std::string window = WaitForWindow(kEditorTitle);
    ASSERT_FALSE(window.empty()) << "the editor did not start on its full disk";
    // The editor's view of its disk, from outside its namespace.
    const std::string seen = "/proc/" + std::to_string(editor.Pid()) + "/root" + disk;
    ASSERT_TRUE(std::filesystem::exists(seen + "/filler")) << "no full disk";

    Click(window, kTextPoint);
    Key("ctrl+a");
    Type("Hello");
    const auto noteShows = [&](uint32_t color) {
        return WaitUntil(
            [&] { return PixelsOfColor(TakeScreenPicture(folder.path()), color) > kNoteArea; },
            kPatience);
    };
    EXPECT_TRUE(noteShows(kFailureNote)) << "the failing autosave was not shown";
    EXPECT_TRUE(RecoveryFiles(seen + "/data").empty());

    std::filesystem::remove(seen + "/filler");
    Type(" world");
    EXPECT_TRUE(WaitUntil([&] { return RecoveryFiles(seen + "/data").size() == 1; }, kPatience))
        << "autosave kept nothing once there was room";
    EXPECT_TRUE(noteShows(kRecoveredNote)) << "the window did not say that keeping works again";
}

}  // namespace
