// Starts the real program on a private X display and looks at the windows it shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

constexpr const char* kTitle = "^Lumacue Pro$";
constexpr const char* kPresentationTitle = "^Lumacue Pro Presentation$";

// The middle of Start in the editor's client area at its design size.
constexpr int kStartX = 795;
constexpr int kStartY = 658;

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
        ASSERT_EQ(mkfifo(m_folder.File("pipe.tpt").c_str(), 0644), 0);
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
        // Watch well past the moment a presentation would have taken over: nothing but the
        // editor shows, and it keeps running.
        const bool changed = WaitUntil(
            [&] {
                return !program.IsRunning() || VisibleWindows(kTitle).size() != 1 ||
                       !VisibleWindows(kPresentationTitle).empty();
            },
            3s);
        EXPECT_FALSE(changed) << "the editor ended, or something other than the editor showed";
    }
}

TEST_F(RunModes, AScriptThatCannotBeLoadedShowsTheErrorAndLeavesTheEditor) {
    // A named pipe with no writer would block a plain open for ever.
    const std::vector<std::string> badScripts = {m_folder.File("missing.tpt"), m_folder.path(),
                                                 m_folder.File("short.tpt"),
                                                 m_folder.File("pipe.tpt")};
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
        ASSERT_TRUE(WaitUntil([] { return VisibleWindows(kTitle).size() == 1; }, 10s))
            << "the error box did not close";
        EXPECT_TRUE(program.IsRunning());

        // The editor still answers: Start presents its text.
        const std::string editor = VisibleWindows(kTitle).front();
        RunCommand({"xdotool", "mousemove", "--window", editor, std::to_string(kStartX),
                    std::to_string(kStartY), "click", "1"});
        ASSERT_TRUE(WaitUntil([] { return !VisibleWindows(kPresentationTitle).empty(); }, 30s))
            << "Start did not present the editor's text";
        RunCommand({"xdotool", "windowfocus", "--sync", VisibleWindows(kPresentationTitle)[0]});
        RunCommand({"xdotool", "key", "Escape"});
        EXPECT_TRUE(WaitUntil([] { return VisibleWindows(kPresentationTitle).empty(); }, 30s))
            << "the presentation did not end";
    }
}

// The toolkit takes arguments it knows ("-reverse") out of the command line; a script may have
// such a name all the same, and is presented.
TEST_F(RunModes, AScriptNamedLikeAToolkitOptionIsPresented) {
    std::ofstream(m_folder.File("-reverse"), std::ios::binary)
        << "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
           "[@$00FFFFFF  !]Good evening.[!SECTIONEND@]\r\n";
    // Named relative to the working folder, as a user would type it.
    const std::string testFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.path());
    ChildProcess program(Executable(), {"-reverse", "/A"}, Environment());
    std::filesystem::current_path(testFolder);

    ASSERT_TRUE(WaitUntil([] { return !VisibleWindows(kPresentationTitle).empty(); }, 30s))
        << "the script was not presented";
    RunCommand({"xdotool", "windowfocus", "--sync", VisibleWindows(kPresentationTitle)[0]});
    RunCommand({"xdotool", "key", "Escape"});
    EXPECT_EQ(program.WaitForExit(30s), 0);
}

// Every file the program's process tree tried to open, as strace logs them: "pid openat(...)".
class OpenedFiles {
public:
    explicit OpenedFiles(std::string log) : m_log(std::move(log)) {}

    // The command that runs `program` with its opens logged.
    std::vector<std::string> Command(const std::string& program,
                                     const std::vector<std::string>& arguments) const {
        std::vector<std::string> command = {
            "--seccomp-bpf", "-f", "-qq",  "-e", "trace=open,openat,openat2", "-o",
            m_log,           "--", program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }

    // The lines naming a path that `matches`.
    std::vector<std::string> Matching(
        const std::function<bool(const std::string&)>& matches) const {
        std::vector<std::string> found;
        std::ifstream file(m_log);
        std::string line;
        while (std::getline(file, line)) {
            const std::size_t open = line.find('"');
            const std::size_t close = line.find('"', open + 1);
            if (close != std::string::npos && matches(line.substr(open + 1, close - open - 1))) {
                found.push_back(line);
            }
        }
        return found;
    }

    // The traced program's own process id: the first that the log names.
    pid_t Program() const {
        std::ifstream file(m_log);
        pid_t pid = 0;
        file >> pid;
        return pid;
    }

private:
    std::string m_log;
};

bool IsDictionaryFile(const std::string& path) {
    return path.ends_with(".dic") || path.ends_with(".aff");
}

bool IsFontConfiguration(const std::string& path) {
    return path.ends_with("/fonts.conf");
}

bool IsSpeechModelFile(const std::string& path) {
    return path.starts_with(LUMACUE_SPEECH_MODEL_DIR "/");
}

std::string StraceProgram() {
    std::string path = RunCommand({"sh", "-c", "command -v strace"});
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

// A presentation shows no text that spelling would mark and follows no voice unless asked to:
// its process opens no dictionary and no speech model, which would cost a good part of its
// start. The editor opens its dictionary, and a presentation with voice follow on its model:
// that shows the log sees those files. Neither reads the font configuration twice.
TEST_F(RunModes, APresentationOpensNoDictionaryAndNoSpeechModelUnlessVoiceFollowIsOn) {
    const std::string strace = StraceProgram();
    ASSERT_FALSE(strace.empty()) << "strace is not installed (run scripts/install-deps.sh)";
    const std::string script = m_folder.File("talk.tpt");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool voiceFollow;
        bool opensDictionary;
        bool opensSpeechModel;
    } cases[] = {{"editor", {}, false, true, false},
                 {"presentation", {script, "/A"}, false, false, false},
                 {"presentation with voice follow", {script, "/A"}, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder config;
        std::filesystem::create_directories(config.File("Lumacue Pro"));
        std::ofstream(config.File("Lumacue Pro/Lumacue Pro.conf"))
            << "[presentation]\nvoiceFollow=" << (c.voiceFollow ? "true" : "false") << "\n";
        std::map<std::string, std::string> environment = Environment();
        environment["XDG_CONFIG_HOME"] = config.path();
        const OpenedFiles opened(config.File("opened.log"));
        ChildProcess program(strace, opened.Command(Executable(), c.arguments), environment);

        if (c.arguments.empty()) {
            EXPECT_TRUE(WaitUntil([&] { return !opened.Matching(IsDictionaryFile).empty(); }, 30s))
                << "the editor opened no dictionary";
            ASSERT_TRUE(WaitUntil([&] { return opened.Program() != 0; }, 30s));
            kill(opened.Program(), SIGTERM);
        } else {
            ASSERT_TRUE(WaitUntil([] { return !VisibleWindows(kPresentationTitle).empty(); }, 60s))
                << "the script was not presented";
            if (c.opensSpeechModel) {
                EXPECT_TRUE(
                    WaitUntil([&] { return !opened.Matching(IsSpeechModelFile).empty(); }, 60s))
                    << "voice follow opened no speech model";
            }
            RunCommand({"xdotool", "windowfocus", "--sync", VisibleWindows(kPresentationTitle)[0]});
            RunCommand({"xdotool", "key", "Escape"});
        }
        ASSERT_TRUE(program.WaitForExit(60s).has_value()) << "the program did not end";
        // What the process opened in all its life, to the end.
        if (!c.opensDictionary) {
            EXPECT_THAT(opened.Matching(IsDictionaryFile), IsEmpty());
        }
        if (!c.opensSpeechModel) {
            EXPECT_THAT(opened.Matching(IsSpeechModelFile), IsEmpty());
        }
        EXPECT_LE(opened.Matching(IsFontConfiguration).size(), 1u);
    }
}

}  // namespace
