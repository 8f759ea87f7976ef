// The real program in presentation mode on a private display, with a reading pace: a pace in
// words per minute ends a script in the time its words take at that pace, a fit to the target
// time makes up for a pause, and the first line can wait at the reading line from the first
// frame. Times are the presentation's own (its control channel reports its clock and its
// position), so a loaded machine changes nothing but how often the test looks.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/channel_by_curl.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kWidth = ScreenPicture::kScreenWidth;
constexpr int kHeight = ScreenPicture::kScreenHeight;
constexpr uint32_t kBackground = 0x808080;
constexpr int kLeftMargin = 40;
// Generous bounds for a loaded machine; they only tell a fault from a slow run.
constexpr milliseconds kPatience(30000);
constexpr milliseconds kLongPatience(120000);

constexpr const char* kWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
constexpr int kWordsPerLine = 8;

// Grey background, red text at 46 points and speed key '2': `lines` paragraphs of eight words,
// each one screen line.
fs::path WriteScript(const fs::path& folder, int lines) {
    const fs::path path = folder / "paced.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"8421504", "255", "46", "2", "0", "0", "0", "40", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$000000FF  !]";
    for (int line = 0; line < lines; ++line) {
        for (int word = 0; word < kWordsPerLine; ++word) file << (word ? " " : "") << kWords[word];
        file << "\r\n";
    }
    file << "[!SECTIONEND@]\r\n";
    return path;
}

// The user's settings as the program reads them under XDG_CONFIG_HOME.
void WriteSettings(const fs::path& configFolder,
                   const std::vector<std::pair<QString, QVariant>>& values) {
    QSettings settings(QString::fromStdString((configFolder / "Lumacue Pro" / "Lumacue Pro.conf")),
                       QSettings::IniFormat);
    for (const auto& [key, value] : values) settings.setValue(key, value);
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
}

// The key under which the editor keeps a script's target duration.
QString TargetKey(const fs::path& script) {
    return "scriptTargets/" +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(script.string())));
}

// What the state says about where reading begins and ends, in scroll positions: the first line's
// top at the reading line, and the last line's bottom there.
struct Span {
    double start = 0;
    double end = 0;
};

Span ReadingSpan(const QJsonObject& state) {
    const double screen = state.value("screenHeight").toDouble();
    const double line = state.value("lineHeight").toDouble();
    const double reading = state.value("readingLine").toDouble();
    // The content is the lines plus a screen before and after them.
    const double lines = state.value("contentHeight").toDouble() - 2 * screen;
    return {screen + line - reading, screen + line + lines - reading};
}

struct Sample {
    double seconds;   // the presentation's elapsedSeconds
    double position;  // its scroll position then
};

// When the position passed `target`, from the samples either side of it.
double CrossingTime(const Sample& before, const Sample& after, double target) {
    if (after.position <= before.position) return after.seconds;
    return before.seconds + (target - before.position) / (after.position - before.position) *
                                (after.seconds - before.seconds);
}

class PresentationPace : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr); }

    void Settings(const std::vector<std::pair<QString, QVariant>>& values) {
        WriteSettings(m_folder / ".config", values);
    }

    void Start(const fs::path& script) {
        m_process = std::make_unique<ChildProcess>(
            std::getenv("LUMACUE_EXECUTABLE"), std::vector<std::string>{script.string(), "/A"},
            std::map<std::string, std::string>{{"HOME", m_folder.string()},
                                               {"XDG_CONFIG_HOME", (m_folder / ".config").string()},
                                               {"XDG_RUNTIME_DIR", m_runtime.string()}});
        ASSERT_TRUE(WaitUntil(
            [&] {
                m_channel = FindChannel(m_runtime, m_process->Pid());
                return m_channel.has_value();
            },
            kPatience))
            << "the presentation announced no control channel";
    }

    QJsonObject State() const { return Ask(*m_channel).body; }

    // Watches the scroll until the last line's bottom has passed the reading line, pausing for
    // `pause` seconds once `pauseAt` seconds have gone; returns when reading ended, in the
    // presentation's seconds. `watch` sees every state on the way.
    std::optional<double> EndOfReading(double pauseAt = 1e9, double pause = 0,
                                       const std::function<void(const QJsonObject&)>& watch = {}) {
        std::optional<Sample> last;
        std::optional<double> end;
        bool paused = false, resumed = false;
        WaitUntil(
            [&] {
                const QJsonObject state = State();
                if (state.isEmpty()) return false;
                if (watch) watch(state);
                const Sample sample{state.value("elapsedSeconds").toDouble(),
                                    state.value("position").toDouble()};
                const double target = ReadingSpan(state).end;
                if (last && last->position < target && sample.position >= target) {
                    end = CrossingTime(*last, sample, target);
                    return true;
                }
                last = sample;
                if (!paused && sample.seconds >= pauseAt) {
                    paused = true;
                    Ask(*m_channel, R"({"command":"pause"})");
                } else if (paused && !resumed && sample.seconds >= pauseAt + pause) {
                    resumed = true;
                    Ask(*m_channel, R"({"command":"resume"})");
                }
                return false;
            },
            kLongPatience);
        return end;
    }

    void End() {
        Ask(*m_channel, R"({"command":"end"})");
        EXPECT_EQ(m_process->WaitForExit(kPatience), std::optional<int>(0));
    }

    TemporaryFolder m_temporary;
    fs::path m_folder = m_temporary.path();
    fs::path m_runtime = [this] {
        const fs::path runtime = m_folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        return runtime;
    }();
    std::unique_ptr<ChildProcess> m_process;
    std::optional<ChannelAddress> m_channel;
};

// 40 words at 160 a minute: 15 seconds from the first line's top at the reading line to the last
// line's bottom. The text starts with the first line across the reading line, half a line on.
TEST_F(PresentationPace, APaceOf160EndsTheScriptInTheTimeItsWordsTake) {
    constexpr int kLines = 5;
    constexpr double kComputedSeconds = kLines * kWordsPerLine * 60.0 / 160;
    Settings({{"presentation/readingPace", true},
              {"presentation/readingPaceWordsPerMinute", 160},
              {"presentation/firstLineAtReadingLine", true}});
    Start(WriteScript(m_folder, kLines));

    const QJsonObject first = State();
    EXPECT_EQ(first.value("pace").toDouble(), 160);
    EXPECT_NEAR(first.value("wordsPerMinute").toDouble(), 160, 1e-6);
    // Where the first line's top stood at the reading line, by the speed the state gives.
    const Span span = ReadingSpan(first);
    const double startedAt =
        first.value("elapsedSeconds").toDouble() -
        (first.value("position").toDouble() - span.start) / first.value("speed").toDouble();

    const std::optional<double> end = EndOfReading();
    ASSERT_TRUE(end.has_value()) << "the script never ended";
    EXPECT_NEAR(*end - startedAt, kComputedSeconds, kComputedSeconds * 0.03);

    // The fine steps, from any trigger, step the pace by 5%; a speed in pixels lets it go.
    EXPECT_EQ(Ask(*m_channel, R"({"command":"faster"})").body.value("pace").toDouble(), 168);
    EXPECT_EQ(Ask(*m_channel, R"({"command":"slower"})").body.value("pace").toDouble(), 160);
    const QJsonObject pixels = Ask(*m_channel, R"({"command":"speed","pxPerSecond":150})").body;
    EXPECT_TRUE(pixels.value("pace").isNull());
    EXPECT_EQ(pixels.value("speed").toDouble(), 150);
    End();
}

// 80 words in 40 seconds, with 20 seconds of pause after 6: the rest is read faster, within the
// readable paces, and the script still ends on time.
TEST_F(PresentationPace, FitToTheTargetTimeEndsOnTimeAfterAPause) {
    constexpr int kLines = 10;
    constexpr double kTarget = 40;
    const fs::path script = WriteScript(m_folder, kLines);
    Settings({{"presentation/fitToTarget", true},
              {"presentation/firstLineAtReadingLine", true},
              {TargetKey(script), int(kTarget)}});
    Start(script);
    // The first line starts across the reading line, half of it read: 76 words in 40 seconds.
    EXPECT_NEAR(State().value("wordsPerMinute").toDouble(),
                (kLines - 0.5) * kWordsPerLine * 60 / kTarget, 2);

    double mostBehind = 0, fastest = 0;
    const std::optional<double> end = EndOfReading(6, 20, [&](const QJsonObject& state) {
        mostBehind = std::max(mostBehind, state.value("secondsBehind").toDouble());
        fastest = std::max(fastest, state.value("wordsPerMinute").toDouble());
    });
    ASSERT_TRUE(end.has_value()) << "the script never ended";
    EXPECT_NEAR(*end, kTarget, 5);
    EXPECT_GT(mostBehind, 10) << "the pause never showed as time behind";
    EXPECT_LE(fastest, 400.5);
    End();
}

// The rows of the picture with the text's red between the left margin and column `right`: not
// the reading cue's at the edge nor the countdown's in the middle, nor the faint pattern with
// which the presentation tries the driver before its first frame.
std::vector<int> TextRows(const ScreenPicture& picture, int right) {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = kLeftMargin; x < right; ++x) {
            const uint8_t* pixel = &picture.rgb[(std::size_t(y) * kWidth + x) * 3];
            if (pixel[0] > 0xC0 && pixel[1] < 0x60 && pixel[2] < 0x60) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// With a countdown the text stands still until it ends: the first picture shows the first line
// across the reading line, as a jump to a marker places its line, with nothing above it.
TEST_F(PresentationPace, TheFirstLineStandsAtTheReadingLineInTheFirstPicture) {
    struct Case {
        const char* name;
        bool cue;
        int readingLine;
    } cases[] = {{"a third down", false, kHeight / 3}, {"at the cue, half way", true, kHeight / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings({{"presentation/firstLineAtReadingLine", true},
                  {"presentation/countdown", true},
                  {"presentation/countdownSeconds", 10},
                  {"presentation/readingCue", c.cue},
                  {"presentation/readingCueHeightPercent", 50}});
        Start(WriteScript(m_folder, 3));
        ASSERT_TRUE(State().value("countdown").isDouble()) << "no countdown";
        const int lineHeight = State().value("lineHeight").toInt();
        ScreenPicture shot;
        ASSERT_TRUE(WaitUntil(
            [&] {
                shot = TakeScreenPicture(m_folder.string());
                return shot.Read() && shot.rgb[0] == 0x80 && !TextRows(shot, 400).empty();
            },
            kPatience))
            << "no text in the first picture";
        // The first line's ink: the rows from the first with ink to the next without.
        const std::vector<int> rows = TextRows(shot, 400);
        int last = rows.front();
        while (std::find(rows.begin(), rows.end(), last + 1) != rows.end()) ++last;
        EXPECT_GE(rows.front(), c.readingLine - lineHeight / 2);
        EXPECT_LE(rows.front(), c.readingLine);
        EXPECT_GE(last, c.readingLine);
        EXPECT_LT(last, c.readingLine + lineHeight / 2);
        EXPECT_TRUE(State().value("countdown").isDouble()) << "the countdown ended meanwhile";
        End();
    }
}

}  // namespace
