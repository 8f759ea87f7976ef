// The real program in presentation mode on a private display: markers reached with the keys,
// and the countdown before the text moves.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "tests/support/channel_by_curl.h"
#include "tests/support/child_process.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kWidth = ScreenPicture::kScreenWidth;
constexpr int kHeight = ScreenPicture::kScreenHeight;
constexpr uint32_t kBackground = 0x808080;
// Without the reading cue the reading line is a third of the way down.
constexpr int kReadingLine = kHeight / 3;
// Generous bounds for a loaded machine; they only tell a fault from a slow run.
constexpr milliseconds kPatience(30000);

// Run colours as the file writes them (blue, green, red bytes) and as the screen shows them.
struct Colour {
    const char* header;
    uint32_t rgb;
};
constexpr Colour kRed{"[@$000000FF  !]", 0xFF0000};
constexpr Colour kGreen{"[@$0000FF00  !]", 0x00FF00};
constexpr Colour kBlue{"[@$00FF0000  !]", 0x0000FF};
constexpr Colour kYellow{"[@$0000FFFF  !]", 0xFFFF00};

void Key(const std::string& name) {
    int exitCode = -1;
    RunCommand({"xdotool", "key", name}, &exitCode);
    ASSERT_EQ(exitCode, 0) << name;
}

// Grey background, red text at 46 points and speed key `speed`; three markers, each paragraph
// in a colour of its own, between runs of plain red lines.
fs::path WriteMarkerScript(const fs::path& folder, char speed) {
    const fs::path path = folder / "markers.tpt";
    std::ofstream file(path, std::ios::binary);
    const std::vector<std::string> settings{"8421504", "255", "46", std::string(1, speed), "0", "0",
                                            "0",       "40",  "0"};
    for (const std::string& setting : settings) {
        file << setting << "\r\n";
    }
    const auto filler = [&](int from) {
        file << kRed.header;
        for (int line = from; line < from + 12; ++line) file << "Line " << line << "\r\n";
        file << "[!SECTIONEND@]\r\n";
    };
    const std::pair<const char*, Colour> markers[] = {
        {"[A1] Alpha", kGreen}, {"[B2] Bravo", kBlue}, {"[C3] Charlie", kYellow}};
    int line = 0;
    for (const auto& [text, colour] : markers) {
        filler(line);
        line += 12;
        file << colour.header << text << "\r\n[!SECTIONEND@]\r\n";
    }
    filler(line);
    return path;
}

// The user's presentation options, where the program reads them under HOME.
void WriteOptions(const fs::path& home, const std::string& presentationGroup) {
    const fs::path folder = home / ".config" / "Lumacue Pro";
    fs::create_directories(folder);
    std::ofstream(folder / "Lumacue Pro.conf") << "[presentation]\n" << presentationGroup;
}

ScreenPicture Shot(const fs::path& folder) {
    ScreenPicture picture = TakeScreenPicture(folder.string());
    EXPECT_TRUE(picture.Read());
    return picture;
}

bool WaitForScreen(const fs::path& folder, const std::function<bool(const ScreenPicture&)>& test) {
    return WaitUntil([&] { return test(Shot(folder)); }, kPatience);
}

// The rows holding pixels of exactly `rgb`: the core of the glyphs drawn in that colour.
struct Rows {
    int top = kHeight;
    int bottom = -1;
    bool Contains(int row) const { return top <= row && row <= bottom; }
};

Rows RowsOfColour(const ScreenPicture& picture, uint32_t rgb) {
    Rows rows;
    if (!picture.Read()) return rows;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* pixel = &picture.rgb[(std::size_t(y) * kWidth + x) * 3];
            if ((uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2]) == rgb) {
                rows.top = std::min(rows.top, y);
                rows.bottom = std::max(rows.bottom, y);
                break;
            }
        }
    }
    return rows;
}

// The marker in `rgb` is on the reading line, and the picture has stopped moving.
bool MarkerOnReadingLine(const ScreenPicture& picture, uint32_t rgb) {
    return RowsOfColour(picture, rgb).Contains(kReadingLine);
}

ScreenPicture StillScreen(const fs::path& folder) {
    ScreenPicture last = Shot(folder);
    EXPECT_TRUE(WaitForScreen(folder, [&](const ScreenPicture& shot) {
        const bool same = shot.SamePixels(last);
        last = shot;
        return same;
    }));
    return last;
}

// The presentation's window holds the keyboard: keys sent from now on reach it.
bool PresentationHasTheKeyboard() {
    return RunCommand({"xdotool", "getwindowfocus", "getwindowname"}) ==
           "Lumacue Pro Presentation\n";
}

// The presentation's window is up: its background, not the X server's black, in the corner.
bool PresentationShows(const ScreenPicture& picture) {
    return picture.Read() && picture.rgb[0] == 0x80 && picture.rgb[1] == 0x80 &&
           picture.rgb[2] == 0x80;
}

bool InkInRows(const ScreenPicture& picture, int top, int bottom) {
    const std::vector<int> ink = picture.InkPerRow(kBackground);
    return PresentationShows(picture) &&
           std::any_of(ink.begin() + top, ink.begin() + bottom, [](int row) { return row > 0; });
}

// Ink in the middle of the picture, where the countdown's number stands and the text, which
// starts at the left margin in short lines, never reaches.
bool InkInTheMiddle(const ScreenPicture& picture) {
    if (!PresentationShows(picture)) return false;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
        for (int x = kWidth / 2 - 300; x < kWidth / 2 + 300; ++x) {
            const uint8_t* pixel = &picture.rgb[(std::size_t(y) * kWidth + x) * 3];
            if (pixel[0] != 0x80 || pixel[1] != 0x80 || pixel[2] != 0x80) return true;
        }
    }
    return false;
}

class PresentationMarkers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr); }

    std::unique_ptr<ChildProcess> Start(char speed) {
        return std::make_unique<ChildProcess>(
            std::getenv("LUMACUE_EXECUTABLE"),
            std::vector<std::string>{WriteMarkerScript(m_folder, speed).string(), "/A"},
            std::map<std::string, std::string>{{"HOME", m_folder.string()},
                                               {"XDG_CONFIG_HOME", (m_folder / ".config").string()},
                                               {"XDG_RUNTIME_DIR", m_runtime.string()}});
    }

    // Waits for the text to scroll into view, then pauses and goes back to the start, where
    // the text still waits below the screen.
    void PauseAtTheStart() {
        ASSERT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
            return RowsOfColour(shot, kRed.rgb).bottom >= 0;
        })) << "the text never showed";
        ASSERT_TRUE(WaitUntil(PresentationHasTheKeyboard, kPatience));
        Key("space");
        Key("Home");
        ASSERT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
            return PresentationShows(shot) && !shot.HasInk(kBackground);
        }));
    }

    TemporaryFolder m_temporary;
    fs::path m_folder = m_temporary.path();
    fs::path m_runtime = [this] {
        const fs::path runtime = m_folder / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        return runtime;
    }();
};

TEST_F(PresentationMarkers, BracketKeysAndGWithASlugBringAMarkerToTheReadingLine) {
    const auto presentation = Start('5');
    PauseAtTheStart();

    // Paused, a jump still glides: ']' from the start reaches the first marker, twice more the
    // third.
    Key("bracketright");
    EXPECT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return MarkerOnReadingLine(shot, kGreen.rgb);
    })) << "']' did not bring the first marker to the reading line";
    Key("bracketright");
    Key("bracketright");
    ASSERT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return MarkerOnReadingLine(shot, kYellow.rgb);
    })) << "']' twice did not bring the third marker to the reading line";
    const ScreenPicture atThird = StillScreen(m_folder);
    EXPECT_TRUE(MarkerOnReadingLine(atThird, kYellow.rgb));
    EXPECT_FALSE(RowsOfColour(atThird, kBlue.rgb).Contains(kReadingLine));

    // '[' goes back to the second, Shift+PageDown on to the third again.
    Key("bracketleft");
    EXPECT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return MarkerOnReadingLine(shot, kBlue.rgb);
    })) << "'[' did not go back to the second marker";
    Key("shift+Next");
    EXPECT_TRUE(WaitForScreen(m_folder, [&](const ScreenPicture& shot) {
        return shot.SamePixels(atThird);
    })) << "Shift+PageDown did not go on to the third marker";

    // From the start, g, the slug in either case and Enter land exactly where ']' did: the
    // same picture, so nothing of what was typed shows. The digit in the slug sets no speed.
    Key("Home");
    ASSERT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return PresentationShows(shot) && !shot.HasInk(kBackground);
    }));
    for (const char* key : {"g", "c", "3", "Return"}) Key(key);
    EXPECT_TRUE(WaitForScreen(m_folder, [&](const ScreenPicture& shot) {
        return shot.SamePixels(atThird);
    })) << "g c 3 Enter did not bring the third marker to the reading line";
    EXPECT_TRUE(StillScreen(m_folder).SamePixels(atThird)) << "the jump did not keep the pause";

    Key("Escape");
    EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
}

TEST_F(PresentationMarkers, TheCountdownShowsEachNumberBeforeTheTextMoves) {
    WriteOptions(m_folder, "countdown=true\ncountdownSeconds=3\n");
    const auto presentation = Start('5');
    // The number stands in the middle of the screen; the text comes in at the bottom.
    std::vector<ScreenPicture> numbers;  // each different number, in the order shown
    bool textCame = false;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const ScreenPicture shot = Shot(m_folder);
            if (InkInRows(shot, kHeight * 3 / 4, kHeight)) {
                textCame = true;
                return true;
            }
            if (!InkInTheMiddle(shot)) return false;
            if (numbers.empty() || !numbers.back().SamePixels(shot)) numbers.push_back(shot);
            return false;
        },
        kPatience));
    EXPECT_TRUE(textCame);
    ASSERT_EQ(numbers.size(), 3u) << "expected 3, 2, 1 before the text moved";
    EXPECT_FALSE(numbers[0].SamePixels(numbers[2]));

    Key("Escape");
    EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
}

TEST_F(PresentationMarkers, EscDuringTheCountdownEndsThePresentation) {
    WriteOptions(m_folder, "countdown=true\ncountdownSeconds=10\n");
    const auto presentation = Start('5');
    // A number in the middle while the text has not come in at the bottom yet.
    ASSERT_TRUE(WaitUntil(PresentationHasTheKeyboard, kPatience));
    ASSERT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return InkInTheMiddle(shot) && !InkInRows(shot, kHeight * 3 / 4, kHeight);
    })) << "no countdown showed";
    Key("Escape");
    EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
}

// The operator's side: the channel lists the markers, goes to one by its slug as 'g' does,
// reports one the script lacks without moving, and its time left falls with the time passing.
TEST_F(PresentationMarkers, TheControlChannelGoesToMarkersAndReportsTheTime) {
    const auto presentation = Start('5');
    PauseAtTheStart();
    std::optional<ChannelAddress> channel;
    ASSERT_TRUE(WaitUntil(
        [&] {
            channel = FindChannel(m_runtime, presentation->Pid());
            return channel.has_value();
        },
        kPatience));

    const ChannelReply start = Ask(*channel);
    ASSERT_EQ(start.status, 200);
    EXPECT_EQ(start.body.value("markers").toArray(), (QJsonArray{"A1", "B2", "C3"}));
    EXPECT_TRUE(start.body.value("marker").isNull());
    EXPECT_TRUE(start.body.value("remainingSeconds").isNull()) << "paused: no time left to tell";

    const ChannelReply missing = Ask(*channel, R"({"command":"goToMarker","slug":"Z9"})");
    EXPECT_EQ(missing.status, 400);
    EXPECT_EQ(missing.body.value("error").toString(), "The script has no marker [Z9].");
    EXPECT_EQ(Ask(*channel).body.value("missingMarker").toString(), "Z9");
    // Well past a glide's time later (90 frames after the state before the command), nothing
    // has moved.
    ChannelReply after;
    ASSERT_TRUE(WaitUntil(
        [&] {
            after = Ask(*channel);
            return after.body.value("frames").toDouble() >=
                   start.body.value("frames").toDouble() + 90;
        },
        kPatience));
    EXPECT_EQ(after.body.value("position").toDouble(), start.body.value("position").toDouble())
        << "a missing marker moved the text";

    EXPECT_EQ(Ask(*channel, R"({"command":"goToMarker","slug":"b2"})").status, 200);
    EXPECT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return MarkerOnReadingLine(shot, kBlue.rgb);
    })) << "goToMarker did not bring the second marker to the reading line";
    EXPECT_TRUE(WaitUntil([&] { return Ask(*channel).body.value("marker").toString() == "B2"; },
                          kPatience));
    EXPECT_EQ(Ask(*channel, R"({"command":"nextMarker"})").status, 200);
    EXPECT_TRUE(WaitForScreen(m_folder, [](const ScreenPicture& shot) {
        return MarkerOnReadingLine(shot, kYellow.rgb);
    })) << "nextMarker did not go on to the third marker";

    // Back to the start, 40 pixels a second: the time left falls by the time that passes.
    ASSERT_EQ(Ask(*channel, R"({"command":"toStart"})").status, 200);
    ASSERT_EQ(Ask(*channel, R"({"command":"speed","pxPerSecond":40})").status, 200);
    const ChannelReply first = Ask(*channel, R"({"command":"resume"})");
    ASSERT_EQ(first.status, 200);
    ASSERT_TRUE(first.body.value("remainingSeconds").isDouble());
    ChannelReply later;
    ASSERT_TRUE(WaitUntil(
        [&] {
            later = Ask(*channel);
            return later.body.value("elapsedSeconds").toDouble() >=
                   first.body.value("elapsedSeconds").toDouble() + 2;
        },
        kPatience));
    const double passed = later.body.value("runningSeconds").toDouble() -
                          first.body.value("runningSeconds").toDouble();
    const double fell = first.body.value("remainingSeconds").toDouble() -
                        later.body.value("remainingSeconds").toDouble();
    EXPECT_GT(passed, 1.5);
    EXPECT_NEAR(fell, passed, 0.25) << "the time left does not follow the speed set";
    EXPECT_NEAR(later.body.value("position").toDouble() - first.body.value("position").toDouble(),
                40 * passed, 10);

    EXPECT_EQ(Ask(*channel, R"({"command":"end"})").status, 200);
    EXPECT_EQ(presentation->WaitForExit(kPatience), std::optional<int>(0));
}

}  // namespace
