// Esc ends every presentation at once: many presentations in a row, each the first on a fresh X
// server with a fresh home folder, as a new user starts one from the command line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/focus_watch.h"
#include "tests/support/private_display.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = 30s;
// How soon after the key the process must have ended: at once, for a presenter.
constexpr auto kPromptly = 500ms;

// A script at the normal speed holding `text` in one white run.
fs::path WriteScript(const fs::path& folder, const std::string& text) {
    const fs::path path = folder / "script.tpt";
    std::ofstream file(path, std::ios::binary);
    for (const char* setting : {"0", "16777215", "46", "5", "0", "0", "0", "0", "0"}) {
        file << setting << "\r\n";
    }
    file << "[@$00FFFFFF  !]" << text << "[!SECTIONEND@]\r\n";
    return path;
}

// The environment of a presentation in the fresh home folder `home` on `display`.
std::map<std::string, std::string> FreshUser(const TemporaryFolder& home,
                                             const std::string& display) {
    return {{"DISPLAY", display},
            {"HOME", home.path()},
            {"XDG_CONFIG_HOME", home.File("config")},
            {"XDG_DATA_HOME", home.File("data")},
            {"XDG_CACHE_HOME", home.File("cache")}};
}

// A short script as a user writes one: eight paragraphs.
std::string TalkText() {
    std::string text;
    for (int paragraph = 0; paragraph < 8; ++paragraph) {
        text += "Paragraph " + std::to_string(paragraph) +
                " of the talk, long enough to wrap over a line or two on the screen the "
                "presenter reads from.\r\n";
    }
    return text;
}

struct Run {
    std::optional<int> exitCode;
    Clock::duration afterKey{};  // from the key to the end of the process
    bool windowShown = false;
};

// One presentation of `text` on a fresh X server: Esc `wait` after its window appears.
Run PresentAndPressEsc(const PrivateDisplay::Options& options, const std::string& text = TalkText(),
                       Clock::duration wait = 2s) {
    Run run;
    const PrivateDisplay display(options);
    EXPECT_FALSE(display.name().empty()) << "the X server did not start";
    if (display.name().empty()) return run;
    // The commands the test runs (xdotool) talk to this server too.
    setenv("DISPLAY", display.name().c_str(), 1);

    const TemporaryFolder home;
    ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"),
                              {WriteScript(home.path(), text).string(), "/A"},
                              FreshUser(home, display.name()));
    run.windowShown =
        WaitUntil([] { return !VisibleWindows("^Lumacue Pro Presentation$").empty(); }, kPatience);
    if (!run.windowShown) return run;
    std::this_thread::sleep_for(wait);
    RunCommand({"xdotool", "mousemove", "500", "500", "key", "Escape"});
    const Clock::time_point pressed = Clock::now();
    run.exitCode = presentation.WaitForExit(kPatience);
    run.afterKey = Clock::now() - pressed;
    return run;
}

void PresentManyTimes(int times, const PrivateDisplay::Options& options) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    int prompt = 0;
    std::vector<double> seconds;
    for (int i = 0; i < times; ++i) {
        SCOPED_TRACE("presentation " + std::to_string(i + 1));
        const Run run = PresentAndPressEsc(options);
        ASSERT_TRUE(run.windowShown) << "no presentation window";
        EXPECT_EQ(run.exitCode, std::optional<int>(0)) << "Esc did not end the presentation";
        EXPECT_LE(run.afterKey, kPromptly);
        if (run.exitCode == 0 && run.afterKey <= kPromptly) ++prompt;
        seconds.push_back(std::chrono::duration<double>(run.afterKey).count());
    }
    std::cout << "ended within " << std::chrono::milliseconds(kPromptly).count()
              << " ms of Esc: " << prompt << " of " << times << "; slowest "
              << *std::max_element(seconds.begin(), seconds.end()) << " s\n";
}

TEST(PresentationEsc, EndsEveryPresentationOnAFreshServerAtOnce) {
    PresentManyTimes(20, {});
}

TEST(PresentationEsc, EndsEveryPresentationUnderAWindowManagerAtOnce) {
    PresentManyTimes(10, {.windowManager = true});
}

// Text made to be slow to shape (one character cluster of thousands of emoji joined by ZWJ, a
// letter under 100,000 accents) must not hold up the first frame: Esc pressed as the window
// appears ends the presentation at once.
TEST(PresentationEsc, EndsAHostileScriptAsSoonAsItsWindowShows) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    std::string joined = "\xF0\x9F\x91\xA9";                                   // WOMAN
    for (int i = 0; i < 20000; ++i) joined += "\xE2\x80\x8D\xF0\x9F\x91\xA9";  // ZWJ WOMAN
    std::string accented = "a";
    for (int i = 0; i < 100000; ++i) accented += "\xCC\x81";  // COMBINING ACUTE ACCENT
    struct Case {
        const char* name;
        const std::string& text;
    } cases[] = {{"emoji joined by ZWJ", joined}, {"a letter under accents", accented}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = PresentAndPressEsc({}, c.text, 0s);
        ASSERT_TRUE(run.windowShown) << "no presentation window";
        EXPECT_EQ(run.exitCode, std::optional<int>(0)) << "Esc did not end the presentation";
        EXPECT_LE(run.afterKey, kPromptly);
        std::cout << c.name << ": ended "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(run.afterKey).count()
                  << " ms after Esc\n";
    }
}

// The start settles in steps (the picture's first frame, the keyboard taken, the window shown
// meanwhile withdrawn, the taking of the keyboard ended): a presenter who sees the wrong script
// presses Esc right in them. Twenty presentations on one display, one after the other, each
// ended by Esc a set time after its start, from 1.8 s to 3.0 s: each ends within a second, and
// from the moment the picture first holds the keyboard to its end the keyboard never leaves it.
void PresentOnOneDisplayAndPressEscAsTheStartSettles(const PrivateDisplay::Options& options) {
    ASSERT_NE(std::getenv("LUMACUE_EXECUTABLE"), nullptr);
    constexpr auto kWithinASecond = 1s;
    const PrivateDisplay display(options);
    ASSERT_FALSE(display.name().empty()) << "the X server did not start";
    setenv("DISPLAY", display.name().c_str(), 1);
    const TemporaryFolder home;
    std::string text;
    for (int part = 0; part < 6; ++part) text += TalkText();  // about a thousand words
    const fs::path script = WriteScript(home.path(), text);

    int prompt = 0;
    constexpr int kTimes = 20;
    for (int i = 0; i < kTimes; ++i) {
        const auto escAfter = 1800ms + 200ms * (i % 7);
        SCOPED_TRACE("presentation " + std::to_string(i + 1) + ", Esc " +
                     std::to_string(escAfter.count()) + " ms after the start");
        const Clock::time_point started = Clock::now();
        ChildProcess presentation(std::getenv("LUMACUE_EXECUTABLE"), {script.string(), "/A"},
                                  FreshUser(home, display.name()));
        std::vector<std::string> pictures;
        ASSERT_TRUE(WaitUntil(
            [&] { return !(pictures = VisibleWindows("^Lumacue Pro Presentation$")).empty(); },
            kPatience))
            << "no presentation window";
        const FocusWatch focus(pictures.front());
        ASSERT_TRUE(focus.Started()) << "the presentation window cannot be watched";
        // The moment is the point of the test; on a slow machine the window may come later.
        std::this_thread::sleep_until(started + escAfter);
        RunCommand({"xdotool", "key", "Escape"});
        const Clock::time_point pressed = Clock::now();
        const std::optional<int> exitCode = presentation.WaitForExit(kPatience);
        const auto afterKey = Clock::now() - pressed;
        EXPECT_EQ(exitCode, std::optional<int>(0)) << "Esc did not end the presentation";
        EXPECT_LE(afterKey, kWithinASecond);
        EXPECT_TRUE(focus.WaitForEnd(kPatience)) << "the presentation window stayed";
        for (const std::string& where : focus.Losses()) {
            ADD_FAILURE() << "the keyboard left the picture for " << where;
        }
        if (exitCode == 0 && afterKey <= kWithinASecond && focus.Losses().empty()) ++prompt;
    }
    std::cout << "ended within a second of Esc, the keyboard always on the picture: " << prompt
              << " of " << kTimes << "\n";
}

TEST(PresentationEsc, EndsEveryPresentationOnOneDisplayWhileItsStartSettles) {
    PresentOnOneDisplayAndPressEscAsTheStartSettles({});
}

TEST(PresentationEsc, EndsEveryPresentationUnderAWindowManagerWhileItsStartSettles) {
    PresentOnOneDisplayAndPressEscAsTheStartSettles({.windowManager = true});
}

}  // namespace
