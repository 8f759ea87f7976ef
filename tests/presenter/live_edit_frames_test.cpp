// Live edits sent through the control channel while the frame loop runs, as an operator's
// edits arrive: however long the script, no frame waits for the new one to be laid out, and
// the client hears at once that the edit is being applied.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "control/control_channel.h"
#include "platform/system.h"
#include "presenter/core/reading_position.h"
#include "presenter/presentation.h"
#include "presenter/presenter.h"
#include "script/script_file.h"
#include "script/script_settings.h"
#include "tests/presenter/qt_test_application.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// Longer than three frames at 60 Hz: a hitch every reader sees.
constexpr double kLongestFrameMilliseconds = 50;
// Generous for a loaded machine: it only tells an edit that never shows from a slow one.
constexpr auto kPatience = std::chrono::minutes(5);

// A script as the editor saves it: `paragraphs` lines of about 68 bytes, then `added` lines.
void WriteScript(const fs::path& path, int paragraphs, int added = 0) {
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "16777215", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$000000FF  !]";
    char line[96];
    for (int i = 0; i < paragraphs; ++i) {
        std::snprintf(line, sizeof line,
                      "Paragraph %06d of the script, read aloud at an even pace\r\n", i);
        file << line;
    }
    for (int i = 0; i < added; ++i) file << "A line added by the edit\r\n";
    file << "[!SECTIONEND@]\r\n";
}

// Read as the program reads a script for loadScript.
LoadedScript LoadScript(const std::string& path) {
    StringList file = ReadScriptFile(path);
    LoadedScript loaded;
    StringListToVars(file, loaded.settings);
    loaded.text = SeparateRunMarkup(file);
    return loaded;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time of the calling thread: what the frame loop itself spent, without the
// time the scheduler gave other programs of a loaded machine.
double ThreadProcessorMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

struct HttpReply {
    int status = 0;
    QJsonObject json;
    double milliseconds = 0;
};

// One request over a plain socket, from a thread of the test's own, as another program sends it.
HttpReply Post(quint16 port, const std::string& token, const QByteArray& body) {
    const auto start = Clock::now();
    HttpReply reply;
    const int descriptor = ConnectLoopback(port);
    if (descriptor < 0) return reply;
    const std::string request =
        "POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Authorization: Bearer " +
        token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body.toStdString();
    SendAll(descriptor, request);
    QByteArray received;
    char buffer[4096];
    // The server closes the connection after its reply.
    for (ssize_t got; (got = ::recv(descriptor, buffer, sizeof buffer, 0)) > 0;) {
        received.append(buffer, got);
    }
    ::close(descriptor);
    reply.milliseconds = MillisecondsSince(start);
    reply.status = received.split(' ').value(1).toInt();
    reply.json = QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
    return reply;
}

// What the frames cost while the edit was on its way.
struct FrameTimes {
    int frames = 0;
    double longestWork = 0;            // processor time of one frame on the frame loop's thread
    double longestStep = 0;            // wall-clock time of one frame
    double longestInterval = 0;        // wall-clock time from one frame's start to the next's
    std::optional<double> shownAfter;  // when the new script showed, from the request

    void Note(double work, double step) {
        longestWork = std::max(longestWork, work);
        longestStep = std::max(longestStep, step);
    }

    void Print(const char* name) const {
        std::printf(
            "%s: %d frames; longest frame work %.1f ms, longest frame %.1f ms, longest "
            "frame interval %.1f ms; the edit showed after %.0f ms\n",
            name, frames, longestWork, longestStep, longestInterval, shownAfter.value_or(-1));
    }
};

struct Case {
    const char* name;
    int paragraphs;
    std::optional<int> readFrom;  // the paragraph at the reading line when the edit is sent
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class LiveEditFramesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        TestApplication();
        // As the program does before its threads start: the frame loop comes first.
        RaiseProcessPriority();
        m_presentation.ScreenWidth = kWidth;
        m_presentation.ScreenHeight = kHeight;
        OpenPresentationWindow(m_presentation);
        glutDisplayFunc([] {});
        for (int i = 0; i < 10; ++i) glutMainLoopEvent();
    }

    void TearDown() override {
        ChannelLink& link = m_presentation.channel;
        link.channel.reset();
        // A script still going up when a check failed: its textures go with the window.
        if (link.readyScript) FreePreparedTextures(link.readyScript->prepared);
        link.readyScript.reset();
        link.reloader.reset();
        FreeLineTiles(m_presentation);
        FreeOverlays(m_presentation.overlays);
        ClosePresentationWindow(m_presentation.window);
    }

    // Presents `script` scrolling, with its control channel open.
    void Present(const fs::path& script) {
        LoadedScript loaded = LoadScript(script.string());
        m_presentation.ScriptSettings = loaded.settings;
        // Faster than the script's own speed, so that a place lost while the script is read
        // and laid out shows as a jump of many lines.
        m_presentation.Scroll.Speed = 600;
        BuildLineTiles(m_presentation, loaded.settings, std::move(loaded.text));
        ChannelLink& link = m_presentation.channel;
        link.scriptPath = script.string();
        link.hub = std::make_shared<ControlHub>();
        ControlChannel::Settings settings;
        settings.scriptPath = link.scriptPath;
        settings.folder = m_folder.path() + "/";
        settings.loader = LoadScript;
        link.channel = std::make_unique<ControlChannel>(link.hub, std::move(settings));
        StartFramePacing(m_presentation.pacing, 60);
    }

    // Puts the top of the first screen line of `paragraph` at the reading line.
    void ReadFrom(int paragraph) {
        LayOutThroughScriptLine(m_presentation, std::size_t(paragraph));
        const std::vector<ScreenLine>& lines = m_presentation.lineWork.layout->screenLines;
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const ScreenLine& l) {
            return l.sourceLine == std::size_t(paragraph);
        });
        ASSERT_NE(line, lines.end());
        const int32_t readingLine = ReadingLineOf(kHeight, false, 0);
        m_presentation.Scroll.ScrollPosition =
            double(kHeight - readingLine + (line - lines.begin() + 1) * m_presentation.LineHeight);
        LayOutForPosition(m_presentation, m_presentation.Scroll.ScrollPosition);
    }

    // Runs frames as the program's loop does, asking `done` after each, until it holds or the
    // patience runs out.
    template <typename Done>
    bool RunFrames(FrameTimes& times, Done done) {
        const auto giveUp = Clock::now() + kPatience;
        std::optional<Clock::time_point> lastStart;
        while (Clock::now() < giveUp) {
            glutMainLoopEvent();
            if (!FrameDue(m_presentation.pacing)) continue;
            const auto start = Clock::now();
            const double work = ThreadProcessorMilliseconds();
            DisplayFrame(m_presentation);
            ++times.frames;
            times.Note(ThreadProcessorMilliseconds() - work, MillisecondsSince(start));
            if (lastStart) {
                times.longestInterval =
                    std::max(times.longestInterval,
                             std::chrono::duration<double, std::milli>(start - *lastStart).count());
            }
            lastStart = start;
            if (done()) return true;
        }
        return false;
    }

    TemporaryFolder m_folder;
    Presentation m_presentation;
};

TEST_P(LiveEditFramesTest, NoFrameWaitsForTheEditedScriptAndTheClientHearsAtOnce) {
    const Case& c = GetParam();
    const fs::path original = fs::path(m_folder.path()) / "script.tpt";
    const fs::path edited = fs::path(m_folder.path()) / "edited.tpt";
    WriteScript(original, c.paragraphs);
    // Lines added at the end: the text above the reader stays as it was.
    WriteScript(edited, c.paragraphs, 3);
    Present(original);
    if (c.readFrom) ReadFrom(*c.readFrom);
    FrameTimes warmUp;
    ASSERT_TRUE(RunFrames(warmUp, [&] { return warmUp.frames >= 30; }));
    // For comparison: a frame drawn whole, as after any jump, with no edit. Its time on a
    // software renderer is mostly drawing, on threads other than the frame loop's.
    FrameTimes whole;
    RequestFullRedraw(m_presentation);
    ASSERT_TRUE(RunFrames(whole, [] { return true; }));
    std::printf("%s: a frame drawn whole without an edit: work %.1f ms, %.1f ms\n", c.name,
                whole.longestWork, whole.longestStep);

    const std::size_t linesBefore = m_presentation.lineWork.layout->lines.size();
    // The place being read, as the editor sends it with its edit.
    QJsonObject command{{"command", "loadScript"}, {"path", QString::fromStdString(edited)}};
    const PresentationState read = PresentationStateOf(m_presentation);
    if (c.readFrom) {
        ASSERT_TRUE(read.paragraph && read.paragraphOffset);
        command.insert("paragraph", double(*read.paragraph));
        command.insert("paragraphOffset", double(*read.paragraphOffset));
    }
    const quint16 port =
        quint16(QUrl(QString::fromStdString(m_presentation.channel.channel->Url())).port());
    const std::string token = m_presentation.channel.channel->Token();
    std::atomic<bool> replied = false;
    HttpReply reply;
    const auto sent = Clock::now();
    std::thread client([&] {
        reply = Post(port, token, QJsonDocument(command).toJson(QJsonDocument::Compact));
        replied = true;
    });
    FrameTimes edit;
    const ScrollState& scroll = m_presentation.Scroll;
    double positionBefore = scroll.ScrollPosition;
    uint64_t tickBefore = scroll.LastTick.value_or(0);
    double largestJump = 0;  // of the scroll position in one frame, beyond the scroll's own way
    int framesAfter = 0;
    const bool shown = RunFrames(edit, [&] {
        const uint64_t tick = scroll.LastTick.value_or(tickBefore);
        const double way = double(tick - tickBefore) * scroll.Speed * scroll.Direction / 1000.0;
        largestJump = std::max(largestJump, std::abs(scroll.ScrollPosition - positionBefore - way));
        positionBefore = scroll.ScrollPosition;
        tickBefore = tick;
        if (m_presentation.channel.scriptRevision >= 1) {
            if (!edit.shownAfter) edit.shownAfter = MillisecondsSince(sent);
            ++framesAfter;
        }
        // Frames after the swap too: the first of them find the new script's lines.
        return replied && framesAfter > 30;
    });
    client.join();
    edit.Print(c.name);
    std::printf("%s: the reply came after %.0f ms with %d\n", c.name, reply.milliseconds,
                reply.status);
    ASSERT_TRUE(shown) << "the edit did not show";

    EXPECT_EQ(reply.status, 202);
    EXPECT_EQ(reply.json.value("status").toString(), "accepted, applying");
    EXPECT_EQ(reply.json.value("scriptRevision").toDouble(), 1);
    // The frame loop's own work: the time the scheduler gave the machine's other programs
    // cannot spoil it, and a frame that laid the script out would show here whatever the load.
    EXPECT_LT(edit.longestWork, kLongestFrameMilliseconds);
    // The text above the reader did not change: the words being read go on as they were going,
    // never back to where they were when the edit was sent, however long the script took to
    // read and lay out.
    EXPECT_LT(largestJump, 1.0);
    EXPECT_EQ(PresentationStateOf(m_presentation).scriptRevision, 1);
    EXPECT_EQ(m_presentation.lineWork.layout->lines.size(), linesBefore + 3);
}

INSTANTIATE_TEST_SUITE_P(Scripts, LiveEditFramesTest,
                         ::testing::Values(Case{"15 KB, read from paragraph 20", 220, 20},
                                           Case{"41 MB, read from the start", 600000, std::nullopt},
                                           Case{"41 MB, read from paragraph 590000", 600000,
                                                590000}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.paragraphs > 1000 ? "Long" : "Short") +
                                    (info.param.readFrom ? "Anchored" : "Unanchored");
                         });

}  // namespace
