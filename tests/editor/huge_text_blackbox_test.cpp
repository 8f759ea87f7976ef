// Starts the real editor on a private X display and loads a script of one line of a million
// letters without a blank through Load's dialog, pinging the window as a window manager does
// while it loads: the editor must keep answering, and Save must write the file back unchanged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "script/run_records.h"
#include "script/script_file.h"
#include "script/script_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/x_window.h"

namespace {

using namespace std::chrono_literals;

// The longest a window manager should wait for an answer to its ping; a busier machine than
// this test was written on may need more, a frozen editor takes seconds to minutes.
constexpr auto kAnswerBound = 500ms;
// Generous bounds for a loaded machine; they only stop a broken run from hanging.
constexpr auto kPatience = 60s;

std::string Executable() {
    const char* path = std::getenv("LUMACUE_EXECUTABLE");
    return path != nullptr ? path : "";
}

std::string FileContents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Processor time a process has used so far, in clock ticks.
long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto afterName = line.rfind(')');
    if (afterName == std::string::npos) return -1;
    std::istringstream fields(line.substr(afterName + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stol(field);
        if (index == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

TEST(HugeTextBlackBox, EditorAnswersWhileLoadingAMillionLettersAndSavesThemUnchanged) {
    TemporaryFolder folder;
    const std::string script = folder.File("long line.tpt");
    StringList lines = SettingsLines(TScriptSettings{});
    AppendRunRecord(lines, {0xFFFFFF, false, false}, std::string(1'000'000, 'w'));
    WriteScriptFile(script, lines);
    const std::string written = FileContents(script);

    ChildProcess editor(Executable(), {}, {{"XDG_DATA_HOME", folder.File("data")}});
    std::vector<std::string> windows;
    ASSERT_TRUE(WaitUntil([&] { return (windows = VisibleWindows("^Lumacue Pro$")).size() == 1; },
                          kPatience));
    const std::string window = windows[0];
    ASSERT_TRUE(PingWindow(window, kPatience).has_value()) << "the editor does not answer pings";

    RunCommand({"xdotool", "windowfocus", "--sync", window});
    RunCommand({"xdotool", "key", "ctrl+o"});
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows("").size() > windows.size(); }, kPatience))
        << "Load's dialog did not open";
    std::this_thread::sleep_for(500ms);  // the dialog takes the focus as it opens
    RunCommand({"xdotool", "type", "--delay", "10", script});
    RunCommand({"xdotool", "key", "Return"});

    // Ping until the editor has done nothing for a second: the load is over.
    const pid_t pid = editor.Pid();
    std::chrono::milliseconds slowest{0};
    int pings = 0;
    long ticks = ProcessorTicks(pid);
    auto quietSince = std::chrono::steady_clock::now();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < 1s &&
           std::chrono::steady_clock::now() - start < kPatience) {
        const std::optional<std::chrono::milliseconds> answer = PingWindow(window, kPatience);
        ASSERT_TRUE(answer.has_value())
            << "no answer to a ping within " << kPatience.count() << " s";
        slowest = std::max(slowest, *answer);
        ++pings;
        const long now = ProcessorTicks(pid);
        if (now > ticks + 2) quietSince = std::chrono::steady_clock::now();
        ticks = now;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(slowest, kAnswerBound) << "slowest of " << pings << " pings";
    std::printf("%d pings while loading, the slowest answered in %lld ms\n", pings,
                static_cast<long long>(slowest.count()));

    // Save writes to the loaded file: the same bytes as before. (Its time is left alone: a file
    // touched by another program since the load would make Save ask first.)
    const auto before = std::filesystem::last_write_time(script);
    RunCommand({"xdotool", "windowfocus", "--sync", window});
    RunCommand({"xdotool", "key", "ctrl+s"});
    ASSERT_TRUE(
        WaitUntil([&] { return std::filesystem::last_write_time(script) != before; }, kPatience))
        << "Save did not write the loaded file";
    EXPECT_TRUE(WaitUntil([&] { return FileContents(script) == written; }, 10s))
        << "the saved script differs from the loaded one";
}

}  // namespace
