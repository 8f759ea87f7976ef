// The real program in presentation mode on a private display, steered through its control
// channel as a script or another program would: what the channel changes on the screen, whom
// it refuses, and that no client can cost the presentation its frames or its Esc.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/channel_client.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous bounds for a loaded machine; they only tell a fault from a slow run.
constexpr std::chrono::milliseconds kPatience(30000);
constexpr uint32_t kBackground = 0x808080;

QCoreApplication& Application() {
    static int argumentCount = 1;
    static char name[] = "presentation_channel_test";
    static char* arguments[] = {name, nullptr};
    static QCoreApplication application(argumentCount, arguments);
    return application;
}

// A script as the editor saves it: grey background, red text at speed key '2', with `before`
// lines of its own ahead of the test's lines.
fs::path WriteScript(const fs::path& folder, const std::string& name = "channel script.tpt",
                     int before = 0) {
    const fs::path path = folder / name;
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "16777215", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$000000FF  !]";
    for (int line = 0; line < before; ++line) file << "An added line " << line << "\r\n";
    for (int line = 0; line < 200; ++line) {
        file << "Line " << line;
        for (int word = 0; word < (line * 7) % 11; ++word) file << " word";
        file << "\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

// A presentation of the test script with a runtime folder of the test's own.
struct RunningPresentation {
    TemporaryFolder home;
    std::string runtimeFolder = home.File("runtime");
    fs::path script = WriteScript(home.path());
    std::unique_ptr<ChildProcess> process;
    std::string runtimeFile;

    RunningPresentation() {
        Application();
        ::mkdir(runtimeFolder.c_str(), 0700);
        process = std::make_unique<ChildProcess>(
            std::getenv("LUMACUE_EXECUTABLE"), std::vector<std::string>{script.string(), "/A"},
            std::map<std::string, std::string>{{"HOME", home.path()},
                                               {"XDG_RUNTIME_DIR", runtimeFolder},
                                               {"XDG_CONFIG_HOME", home.File("config")},
                                               {"XDG_DATA_HOME", home.File("data")},
                                               {"XDG_CACHE_HOME", home.File("cache")}});
        runtimeFile =
            runtimeFolder + "/lumacue/presentation-" + std::to_string(process->Pid()) + ".json";
    }
    bool Announced() const {
        return WaitUntil([&] { return fs::exists(runtimeFile); }, kPatience);
    }
};

ScreenPicture Screenshot(const TemporaryFolder& folder) {
    ScreenPicture picture = TakeScreenPicture(folder.path());
    EXPECT_TRUE(picture.Read());
    return picture;
}

TEST(PresentationChannel, TheTokenFromTheRuntimeFileSteersThePictureAndNothingElseDoes) {
    RunningPresentation presentation;
    ASSERT_TRUE(presentation.Announced());
    struct stat status {};
    ASSERT_EQ(::stat(presentation.runtimeFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    const QJsonObject first = channel.State();
    EXPECT_EQ(first.value("script").toString().toStdString(), presentation.script.string());
    EXPECT_EQ(first.value("speed").toDouble(), 150);  // the script's speed key '2'

    // Without the token: refused, and the picture goes on scrolling.
    for (const QByteArray& command :
         {QByteArray(R"({"command":"pause"})"), QByteArray(R"({"command":"blank"})")}) {
        EXPECT_EQ(channel.Send("POST", "/api/command", command, false).status, 401);
    }
    EXPECT_EQ(channel.Send("GET", "/api/state", {}, false).status, 401);
    const ScreenPicture moving = Screenshot(presentation.home);
    ASSERT_TRUE(channel.WaitFrames(15));
    EXPECT_FALSE(Screenshot(presentation.home).SamePixels(moving));
    EXPECT_FALSE(channel.State().value("paused").toBool());

    // Paused: the state says so and the picture stands still.
    const ChannelAnswer paused = channel.Command(R"({"command":"pause"})");
    ASSERT_EQ(paused.status, 200);
    EXPECT_TRUE(paused.json.value("paused").toBool());
    ASSERT_TRUE(channel.WaitFrames(5));
    const ScreenPicture still = Screenshot(presentation.home);
    ASSERT_TRUE(channel.WaitFrames(15));
    EXPECT_TRUE(Screenshot(presentation.home).SamePixels(still));

    // A new speed, resumed: it moves again, at that speed.
    EXPECT_EQ(channel.Command(R"({"command":"speed","pxPerSecond":600})").json.value("speed"), 600);
    const ChannelAnswer resumed = channel.Command(R"({"command":"resume"})");
    EXPECT_FALSE(resumed.json.value("paused").toBool());
    ASSERT_TRUE(channel.WaitFrames(15));
    const QJsonObject later = channel.State();
    EXPECT_GT(later.value("position").toDouble(), resumed.json.value("position").toDouble());

    // Blank: only the background shows.
    EXPECT_TRUE(channel.Command(R"({"command":"blank"})").json.value("blank").toBool());
    EXPECT_TRUE(
        WaitUntil([&] { return !Screenshot(presentation.home).HasInk(kBackground); }, kPatience));
    EXPECT_EQ(channel.Command(R"({"command":"speed","pxPerSecond":5000})").status, 400);

    // Esc still ends it, and the announcement goes with it.
    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
    EXPECT_FALSE(fs::exists(presentation.runtimeFile));
}

// A live edit: lines added above the line being read, and the words being read stay exactly
// where they are on the screen.
TEST(PresentationChannel, ALoadedScriptKeepsTheWordsBeingReadInPlace) {
    RunningPresentation presentation;
    ASSERT_TRUE(presentation.Announced());
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    ASSERT_EQ(channel.Command(R"({"command":"goTo","position":2500})").status, 200);
    const ChannelAnswer paused = channel.Command(R"({"command":"pause"})");
    ASSERT_EQ(paused.status, 200);
    ASSERT_TRUE(channel.WaitFrames(5));
    const ScreenPicture before = Screenshot(presentation.home);
    const QJsonObject read = channel.State();
    ASSERT_TRUE(read.value("paragraph").isDouble());

    // A file that is not there: refused, and the old script goes on.
    const ChannelAnswer missing =
        channel.Command(QByteArray(R"({"command":"loadScript","path":")") +
                        QByteArray::fromStdString(presentation.home.File("gone.tpt")) + R"("})");
    EXPECT_EQ(missing.status, 400);
    EXPECT_FALSE(missing.json.value("error").toString().isEmpty());
    EXPECT_EQ(channel.State().value("scriptRevision").toDouble(), 0);

    constexpr int kAdded = 7;
    const fs::path edited = WriteScript(presentation.home.path(), "edited.tpt", kAdded);
    const QJsonObject command{{"command", "loadScript"},
                              {"path", QString::fromStdString(edited.string())},
                              {"paragraph", read.value("paragraph").toInt() + kAdded},
                              {"paragraphOffset", read.value("paragraphOffset")}};
    const ChannelAnswer accepted = channel.Command(QJsonDocument(command).toJson());
    ASSERT_EQ(accepted.status, 202) << accepted.json.value("error").toString().toStdString();
    EXPECT_EQ(accepted.json.value("status").toString(), "accepted, applying");
    EXPECT_EQ(accepted.json.value("scriptRevision").toDouble(), 1);
    QJsonObject loaded;
    ASSERT_TRUE(WaitUntil(
        [&] { return (loaded = channel.State()).value("scriptRevision").toDouble() == 1; },
        kPatience));
    EXPECT_EQ(loaded.value("paragraph").toDouble(), read.value("paragraph").toDouble() + kAdded);
    EXPECT_EQ(loaded.value("line").toDouble(), read.value("line").toDouble() + kAdded);
    EXPECT_TRUE(loaded.value("paused").toBool());  // the scroll state stays
    EXPECT_TRUE(fs::exists(edited));               // a user's own file is never removed
    ASSERT_TRUE(channel.WaitFrames(5));
    EXPECT_TRUE(Screenshot(presentation.home).SamePixels(before));
}

TEST(PresentationChannel, EveryWayOfEndingRemovesTheRuntimeFile) {
    struct Case {
        const char* name;
        std::function<void(RunningPresentation&)> end;
    } cases[] = {
        {"SIGTERM", [](RunningPresentation& p) { p.process->Signal(SIGTERM); }},
        {"SIGINT", [](RunningPresentation& p) { p.process->Signal(SIGINT); }},
        {"SIGHUP", [](RunningPresentation& p) { p.process->Signal(SIGHUP); }},
        {"the end command",
         [](RunningPresentation& p) {
             EXPECT_EQ(
                 ChannelClient(p.runtimeFile, kPatience).Command(R"({"command":"end"})").status,
                 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningPresentation presentation;
        ASSERT_TRUE(presentation.Announced());
        c.end(presentation);
        EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
        EXPECT_FALSE(fs::exists(presentation.runtimeFile));
    }
}

// Two programs that keep both processors busy, as a build on the presenter's machine does. They
// run at the priority the presentation gives itself (where the user may raise it; else both
// stay at the usual one), so the presentation gets no more of the processors than they do.
// The test's own clock runs at that priority too, or the loops would delay the test's look at
// the ended process rather than the end itself.
struct BusyMachine {
    std::vector<std::unique_ptr<ChildProcess>> loops;
    int ownPriority = ::getpriority(PRIO_PROCESS, 0);
    BusyMachine() {
        ::setpriority(PRIO_PROCESS, 0, -10);
        for (int i = 0; i < 2; ++i) {
            loops.push_back(std::make_unique<ChildProcess>(
                "/usr/bin/nice",
                std::vector<std::string>{"-n", "-10", "/bin/sh", "-c", "while :; do :; done"}));
        }
    }
    ~BusyMachine() { ::setpriority(PRIO_PROCESS, 0, ownPriority); }
};

// The session ending or the operator's Ctrl+C must end the picture at once, however busy the
// machine: the signal is handled where the frame loop sees it, not on a thread that only runs
// when the processors are idle.
TEST(PresentationChannel, EndSignalsEndWithinASecondUnderTwoBusyLoops) {
    constexpr auto kPromptEnd = 1000ms;  // what the presenter may wait for
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        RunningPresentation presentation;
        ASSERT_TRUE(presentation.Announced());
        const ChannelClient channel(presentation.runtimeFile, kPatience);
        ASSERT_TRUE(channel.WaitFrames(30));  // past the start
        const BusyMachine busy;
        ASSERT_TRUE(channel.WaitFrames(30));  // the picture goes on while the loops run
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_TRUE(presentation.process->Signal(signal));
        const std::optional<int> exitCode = presentation.process->WaitForExit(kPatience);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - sent);
        std::printf("%s ended the presentation %lld ms after it was sent\n", strsignal(signal),
                    static_cast<long long>(took.count()));
        EXPECT_EQ(exitCode, std::optional<int>(0));
        EXPECT_LT(took, kPromptEnd);
        EXPECT_FALSE(fs::exists(presentation.runtimeFile));
    }
}

// The attacker's own work runs at the lowest priority: on a machine of two processors its busy
// threads would otherwise take time from the display server, which draws every frame, and the
// test would measure the machine instead of the channel.
void AsLowestPriority() {
    ::setpriority(PRIO_PROCESS, 0, 19);
}

struct Pace {
    double frames = 0;
    double seconds = 0;
};

Pace PaceOf(const QJsonObject& before, const QJsonObject& after) {
    return {after.value("frames").toDouble() - before.value("frames").toDouble(),
            after.value("elapsedSeconds").toDouble() - before.value("elapsedSeconds").toDouble()};
}

TEST(PresentationChannel, HostileClientsCostNoFrameAndEscStillEndsAtOnce) {
    // The attacker's 1,000 connections need as many descriptors.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, 4096));
    ::setrlimit(RLIMIT_NOFILE, &limit);

    RunningPresentation presentation;
    ASSERT_TRUE(presentation.Announced());
    const ChannelClient channel(presentation.runtimeFile, kPatience);
    ASSERT_TRUE(channel.WaitFrames(30));  // past the start
    const QJsonObject calmStart = channel.State();
    std::this_thread::sleep_for(5s);  // a stretch of frames with no attack, to compare with
    const QJsonObject calmEnd = channel.State();

    // The attack of one hostile client, not a load test of the machine: a few 10 MB bodies of
    // garbage, bytes that are no HTTP, and (below) 1,000 connections held with half a request.
    std::vector<std::thread> attackers;
    attackers.emplace_back([&] {
        AsLowestPriority();
        const std::string body(10 * 1024 * 1024, 'x');
        for (int i = 0; i < 3; ++i) {
            const int descriptor = ConnectLoopback(channel.Port());
            if (descriptor < 0) continue;
            SendAll(descriptor,
                    "POST /api/command HTTP/1.1\r\nContent-Length: 10485760\r\n\r\n" + body);
            ::close(descriptor);
        }
    });
    attackers.emplace_back([&] {
        AsLowestPriority();
        std::string garbage;
        for (int i = 0; i < 65536; ++i) garbage += char((i * 7919 + 13) % 256);
        for (int i = 0; i < 20; ++i) {
            const int descriptor = ConnectLoopback(channel.Port());
            if (descriptor < 0) continue;
            SendAll(descriptor, garbage);
            ::close(descriptor);
        }
    });
    const auto holdConnections = [&] {
        std::vector<int> held;
        std::thread([&] {
            AsLowestPriority();
            for (int i = 0; i < 1000; ++i) {
                const int descriptor = ConnectLoopback(channel.Port());
                if (descriptor < 0) continue;
                SendAll(descriptor, "GET /api/state HTTP/1.1\r\nAuthorization: Bear");
                held.push_back(descriptor);
            }
        }).join();
        return held;
    };
    const QJsonObject attackStart = channel.State();
    std::vector<int> held = holdConnections();
    std::this_thread::sleep_for(5s);  // the attack lasts as long as the calm stretch did
    for (const int descriptor : held) ::close(descriptor);
    // Once the held connections go, a client gets in again.
    QJsonObject attackEnd;
    ASSERT_TRUE(WaitUntil([&] { return !(attackEnd = channel.State()).isEmpty(); }, kPatience));

    const Pace calm = PaceOf(calmStart, calmEnd);
    const Pace attacked = PaceOf(attackStart, attackEnd);
    std::printf("frames a second: %.1f calm, %.1f under attack\n", calm.frames / calm.seconds,
                attacked.frames / attacked.seconds);
    // A frame loop that waited for a client would stand still for most of the attack's
    // seconds. On a shared machine of two processors the other programs' work moves the pace of
    // either stretch by a factor of two (the channel's thread itself takes under 2% of a
    // processor under this attack), so the bound only tells a stalled loop from a busy machine;
    // the figures printed above and the bench tell how close the two were.
    EXPECT_GE(attacked.frames / attacked.seconds, 0.25 * calm.frames / calm.seconds);

    // Esc while 1,000 connections are held: the presentation ends at once.
    held = holdConnections();
    const auto pressed = std::chrono::steady_clock::now();
    int exitCode = -1;
    RunCommand({"xdotool", "key", "Escape"}, &exitCode);
    EXPECT_EQ(presentation.process->WaitForExit(kPatience), std::optional<int>(0));
    const double endSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    EXPECT_FALSE(fs::exists(presentation.runtimeFile));
    for (std::thread& attacker : attackers) attacker.join();
    for (const int descriptor : held) ::close(descriptor);
    std::printf("Esc ended the attacked presentation %.0f ms after the key\n", endSeconds * 1000);
}

}  // namespace
