// On a desktop, the screen saver is the session's service: a presentation asks it to hold off
// while it runs, and the hold ends with the presentation, however that ends. A session bus of
// the test's own carries a stand-in service that writes down what happens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Each wait below polls for up to a minute, so a slow machine delays the test without failing it.
constexpr auto kPatience = 60s;
constexpr const char* kPresentationTitle = "^Lumacue Pro Presentation$";

fs::path WriteScript(const fs::path& folder) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    // Nine setting lines, then one section holding one sentence; the file is opened binary so each
    // "\r\n" is written as is.
    for (const char* setting : {"0", "16777215", "46", "1", "0", "0", "0", "0", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$00FFFFFF  !]A talk read from the screen.[!SECTIONEND@]\r\n";
    return path;
}

// A file that does not exist yet reads as no lines, so the waits can poll it before the service
// has created it.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A private session bus, ended with the test.
class SessionBus {
public:
    SessionBus() {
        int exitCode = -1;
        // dbus-daemon is asked to print its address and then its pid, one per line, which is the
        // order the two getlines read them in.
        std::istringstream printed(
            RunCommand({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"},
                       &exitCode));
        // On failure the address stays empty, which the test checks first, and the pid stays -1.
        if (exitCode != 0) return;
        std::string pid;
        std::getline(printed, m_address);
        std::getline(printed, pid);
        m_pid = std::atoi(pid.c_str());
    }
    ~SessionBus() {
        // atoi gives 0 for a pid line it cannot read, so a failed parse sends no signal.
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    pid_t m_pid = -1;
};

enum class Ending { kEscape, kTerminate };

std::string NameOf(Ending ending) {
    return ending == Ending::kEscape ? "Escape" : "Terminate";
}

// Lets gtest print a parameter as Escape or Terminate in failure messages rather than as a number.
void PrintTo(Ending ending, std::ostream* out) {
    *out << NameOf(ending);
}

class ScreenSaverBusTest : public testing::TestWithParam<Ending> {};

TEST_P(ScreenSaverBusTest, ThePresentationHoldsTheSaverOffAndGivesItsHoldBack) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    const SessionBus bus;
    ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start a session bus";
    const TemporaryFolder home;
    const fs::path calls = home.File("calls");
    ChildProcess service(LUMACUE_FAKE_SCREEN_SAVER, {calls},
                         {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    // The first line ("ready") must appear before the presentation starts, so the presentation
    // finds the service already on the bus.
    ASSERT_TRUE(WaitUntil([&] { return !Lines(calls).empty(); }, kPatience))
        << "the stand-in screen saver did not take its name on the bus";

    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"), {WriteScript(home.path()), "/A"},
                              {{"HOME", home.path()},
                               {"XDG_CONFIG_HOME", home.File("config")},
                               {"XDG_DATA_HOME", home.File("data")},
                               {"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
    ASSERT_TRUE(WaitUntil([] { return !VisibleWindows(kPresentationTitle).empty(); }, kPatience))
        << "no presentation window";
    // Two lines means the service recorded a call after its own "ready".
    ASSERT_TRUE(WaitUntil([&] { return Lines(calls).size() >= 2; }, kPatience))
        << "the presentation did not ask the screen saver to hold off";
    EXPECT_THAT(Lines(calls)[1], StartsWith("Inhibit Lumacue Pro: "));

    // Escape goes through the keyboard as a user would; SIGTERM ends the process from outside.
    // Both must end with exit code 0.
    if (GetParam() == Ending::kEscape) {
        RunCommand({"xdotool", "key", "Escape"});
    } else {
        ASSERT_TRUE(presentation.Signal(SIGTERM));
    }
    EXPECT_EQ(presentation.WaitForExit(kPatience), std::optional<int>(0));
    EXPECT_TRUE(WaitUntil([&] { return Lines(calls).size() >= 3; }, kPatience))
        << "the hold outlived the presentation";
    // Exactly three lines: one hold, one release, and nothing after them, such as a second hold.
    EXPECT_THAT(Lines(calls),
                ElementsAre("ready", StartsWith("Inhibit Lumacue Pro: "), "Released 4242"));
}

// The same name function gives the instances the suffixes Escape and Terminate.
INSTANTIATE_TEST_SUITE_P(EveryEnding, ScreenSaverBusTest,
                         testing::Values(Ending::kEscape, Ending::kTerminate),
                         [](const testing::TestParamInfo<Ending>& info) {
                             return NameOf(info.param);
                         });

}  // namespace
