// Starts the real editor on a private X display, starts a presentation from it and steers the
// presentation from the editor's operator bar, as an operator at the editor does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;

// Generous bounds for a loaded machine; they only stop a broken run from hanging.
constexpr auto kPatience = 60s;
constexpr uint32_t kBlack = 0x000000;  // the editor's preset back colour
// The bar is moved to the screen's right edge; the pictures are read left of it.
constexpr int kBarLeft = 1560;
constexpr int kPictureRight = 1540;

std::string Executable() {
    const char* path = std::getenv("LUMACUE_EXECUTABLE");
    return path != nullptr ? path : "";
}

void Key(const std::string& name) {
    int exitCode = -1;
    RunCommand({"xdotool", "key", name}, &exitCode);
    ASSERT_EQ(exitCode, 0) << name;
}

void Focus(const std::string& window) {
    RunCommand({"xdotool", "windowfocus", "--sync", window});
}

// The one visible window whose name matches `pattern`; empty while there is none.
std::string OneWindow(const std::string& pattern) {
    const std::vector<std::string> windows = VisibleWindows(pattern);
    return windows.size() == 1 ? windows[0] : std::string();
}

std::string FullScreenWindow(const std::vector<std::string>& others) {
    for (const std::string& window : VisibleWindows("")) {
        const WindowGeometry size = WindowSize(window);
        if (size.width == 1920 && size.height == 1080 &&
            std::find(others.begin(), others.end(), window) == others.end()) {
            return window;
        }
    }
    return {};
}

// The announcement of the one running presentation in the runtime folder, empty when none.
QJsonObject Announcement(const std::string& runtimeFolder) {
    const std::filesystem::path folder = std::filesystem::path(runtimeFolder) / "lumacue";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename();
        if (!name.starts_with("presentation-") || !name.ends_with(".json")) continue;
        QFile file(QString::fromStdString(entry.path()));
        if (file.open(QIODevice::ReadOnly)) return QJsonDocument::fromJson(file.readAll()).object();
    }
    return {};
}

// curl with the token of `announcement`, or without any; returns the body, `status` the code.
std::string Curl(const QJsonObject& announcement, const std::string& path, bool withToken,
                 const std::string& body = {}, int* status = nullptr) {
    std::vector<std::string> command = {"curl", "-s", "-w", "\n%{http_code}"};
    if (withToken) {
        command.push_back("-H");
        command.push_back("Authorization: Bearer " +
                          announcement.value("token").toString().toStdString());
    }
    if (!body.empty()) {
        command.insert(command.end(), {"-H", "Content-Type: application/json", "--data", body});
    }
    command.push_back(announcement.value("url").toString().toStdString() + path);
    std::string output = RunCommand(command);
    const auto cut = output.rfind('\n');
    if (status != nullptr)
        *status = cut == std::string::npos ? 0 : std::atoi(output.c_str() + cut + 1);
    return cut == std::string::npos ? output : output.substr(0, cut);
}

QJsonObject State(const QJsonObject& announcement) {
    return QJsonDocument::fromJson(
               QByteArray::fromStdString(Curl(announcement, "/api/state", true)))
        .object();
}

std::vector<int> Ink(const ScreenPicture& picture) {
    return picture.InkPerRow(kBlack, kPictureRight);
}

int TotalInk(const ScreenPicture& picture) {
    const std::vector<int> ink = Ink(picture);
    return std::accumulate(ink.begin(), ink.end(), 0);
}

// Two pictures a moment apart, read left of the bar, are the same and show text.
bool ShowsStillText(const std::string& folder) {
    const ScreenPicture before = TakeScreenPicture(folder);
    std::this_thread::sleep_for(400ms);
    const ScreenPicture after = TakeScreenPicture(folder);
    return before.Read() && after.Read() && TotalInk(before) > 0 && Ink(before) == Ink(after);
}

bool ShowsMovingText(const std::string& folder) {
    const ScreenPicture before = TakeScreenPicture(folder);
    std::this_thread::sleep_for(400ms);
    const ScreenPicture after = TakeScreenPicture(folder);
    return before.Read() && after.Read() && TotalInk(after) > 0 && Ink(before) != Ink(after);
}

class OperatorBlackBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(Executable().empty()) << "LUMACUE_EXECUTABLE is not set";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        std::filesystem::create_directory(m_dataHome);
        ASSERT_EQ(::mkdir(m_runtime.c_str(), 0700), 0);
    }

    TemporaryFolder m_folder;
    std::string m_dataHome = m_folder.File("data");
    std::string m_runtime = m_folder.File("runtime");
};

TEST_F(OperatorBlackBox, TheOperatorBarSteersThePresentationAndEditsGoLive) {
    ChildProcess editor(Executable(), {},
                        {{"XDG_DATA_HOME", m_dataHome}, {"XDG_RUNTIME_DIR", m_runtime}});
    std::string editorWindow;
    ASSERT_TRUE(
        WaitUntil([&] { return !(editorWindow = OneWindow("^Lumacue Pro$")).empty(); }, kPatience));
    Focus(editorWindow);
    // The sample text is in the text, which has the keys: replace it by lines of our own.
    Key("ctrl+a");
    for (int i = 1; i <= 40; ++i) {
        RunCommand(
            {"xdotool", "type", "--delay", "5", "Line " + std::to_string(i) + " of the script"});
        Key("Return");
    }
    Key("ctrl+Return");  // Start, with the keys staying in the text

    QJsonObject announcement;
    ASSERT_TRUE(
        WaitUntil([&] { return !(announcement = Announcement(m_runtime)).isEmpty(); }, kPatience))
        << "the presentation did not announce its channel";
    // Once the text reaches the reading line another client, curl with the token, slows the
    // scroll down, so the text stays on the screen for minutes however slow the machine; without
    // the token it is refused and changes nothing. (A presentation still busy with its first
    // frame answers 503 and is asked again.)
    ASSERT_TRUE(
        WaitUntil([&] { return State(announcement).value("paragraph").isDouble(); }, kPatience))
        << "the text did not reach the reading line";
    int status = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
            Curl(announcement, "/api/command", true, R"({"command": "speed", "pxPerSecond": 10})",
                 &status);
            return status != 503;
        },
        kPatience));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(State(announcement).value("speed").toDouble(), 10);
    Curl(announcement, "/api/command", false, R"({"command": "speed", "pxPerSecond": 500})",
         &status);
    EXPECT_EQ(status, 401);
    EXPECT_EQ(State(announcement).value("speed").toDouble(), 10);

    // The talent presses keys once the text runs on the full screen, as a reader does.
    std::string fullScreen;
    ASSERT_TRUE(WaitUntil([&] { return !(fullScreen = FullScreenWindow({editorWindow})).empty(); },
                          kPatience));
    const std::string folder = m_folder.path();
    ASSERT_TRUE(WaitUntil([&] { return ShowsMovingText(folder); }, kPatience))
        << "the presentation shows no scrolling text";
    // The operator's bar took no key from the presentation: the talent's Space still pauses it.
    Key("space");
    EXPECT_TRUE(WaitUntil([&] { return State(announcement).value("paused").toBool(); }, kPatience))
        << "Space did not reach the presentation";
    Key("space");
    EXPECT_TRUE(
        WaitUntil([&] { return !State(announcement).value("paused").toBool(); }, kPatience));

    // The operator goes back to the editor, whose text still has the keys, and finds the bar
    // there (on the picture's own screen it stands aside while the picture has the keyboard).
    Focus(editorWindow);
    std::string bar;
    ASSERT_TRUE(WaitUntil([&] { return !(bar = OneWindow("^Lumacue Pro - Operator$")).empty(); },
                          kPatience))
        << "the operator bar did not open";
    RunCommand({"xdotool", "windowmove", bar, std::to_string(kBarLeft), "0"});
    Key("ctrl+alt+b");
    EXPECT_TRUE(WaitUntil([&] { return TotalInk(TakeScreenPicture(folder)) == 0; }, kPatience))
        << "Blank did not blank the picture";
    Key("ctrl+alt+b");
    EXPECT_TRUE(WaitUntil([&] { return TotalInk(TakeScreenPicture(folder)) > 0; }, kPatience))
        << "Show did not bring the text back";

    const double speed = State(announcement).value("speed").toDouble();
    Key("ctrl+alt+Up");
    EXPECT_TRUE(
        WaitUntil([&] { return State(announcement).value("speed").toDouble() > speed; }, kPatience))
        << "Faster did not make the scroll faster";

    Key("ctrl+alt+space");
    EXPECT_TRUE(WaitUntil([&] { return ShowsStillText(folder); }, kPatience))
        << "Pause did not stop the picture";
    EXPECT_TRUE(State(announcement).value("paused").toBool());

    // A line typed at the top reaches the presentation; the words at the reading line stay there.
    const QJsonObject before = State(announcement);
    ASSERT_TRUE(before.value("paragraph").isDouble()) << "no text at the reading line";
    const int readingLine = before.value("readingLine").toInt();
    const std::vector<int> inkBefore = Ink(TakeScreenPicture(folder));
    Key("ctrl+Home");
    RunCommand({"xdotool", "type", "--delay", "5", "A line typed while presenting"});
    Key("Return");
    QJsonObject after;
    ASSERT_TRUE(WaitUntil(
        [&] { return (after = State(announcement)).value("scriptRevision").toInt() == 1; },
        kPatience))
        << "the edit did not reach the presentation";
    EXPECT_EQ(after.value("paragraph").toInt(), before.value("paragraph").toInt() + 1);
    EXPECT_EQ(after.value("paragraphOffset").toInt(), before.value("paragraphOffset").toInt());
    std::vector<int> inkAfter;
    EXPECT_TRUE(WaitUntil([&] { return ShowsStillText(folder); }, kPatience));
    inkAfter = Ink(TakeScreenPicture(folder));
    ASSERT_EQ(inkAfter.size(), inkBefore.size());
    EXPECT_TRUE(std::equal(inkBefore.begin() + readingLine, inkBefore.end(),
                           inkAfter.begin() + readingLine))
        << "the words at and below the reading line moved";

    // Esc on the presentation ends it; its announcement and the bar go.
    Focus(fullScreen);
    Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return Announcement(m_runtime).isEmpty(); }, kPatience))
        << "the runtime file outlived the presentation";
    EXPECT_TRUE(
        WaitUntil([&] { return VisibleWindows("^Lumacue Pro - Operator$").empty(); }, kPatience))
        << "the operator bar stayed open";
    EXPECT_TRUE(editor.IsRunning());
}

}  // namespace
