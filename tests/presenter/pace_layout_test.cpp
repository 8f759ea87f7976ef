// Reading paces on real layouts: the program's font at several sizes, on several screens, with
// scripts whose words run long or short. A pace in words per minute gives the speed at which
// the script's own words pass the reading line at that pace.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "presenter/core/line_layout.h"
#include "presenter/core/reading_pace.h"
#include "presenter/core/reading_position.h"
#include "presenter/core/scroll_control.h"
#include "presenter/line_painter.h"
#include "tests/presenter/qt_test_application.h"

namespace {

constexpr TColor kGrey = 0x808080;

struct Script {
    const char* name;
    StringList lines;
};

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = {
        {"English news",
         {"Good evening. Tonight the city council voted to close the old bridge for repairs, "
          "and drivers will need to find another way across the river until the spring.",
          "",
          "Our reporter was there when the vote was taken, and she spoke to people who cross "
          "the bridge every day on their way to work and school.",
          "[A1] Weather: rain in the morning, clearing by the afternoon, with a light wind."}},
        {"German compounds",
         {"Die Bundesverkehrswegeplanung sieht eine Generalsanierung der "
          "Rheinbrückenverbindung vor, und die Straßenverkehrsbehörde empfiehlt "
          "Umleitungsstrecken über die Autobahnanschlussstelle.",
          "Die Verwaltungsgerichtsentscheidung wird im Frühjahr erwartet."}},
        {"short words",
         {"a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o",
          "so we go on to it as we do by and by if it is so and so on and on it goes"}},
    };
    return scripts;
}

int64_t ScriptWords(const StringList& lines) {
    int64_t words = 0;
    for (const std::string& line : lines) words += WordsIn(line);
    return words;
}

struct Laid {
    int64_t words = 0;
    int64_t lines = 0;
    int32_t lineHeight = 0;
    double WordsPerLine() const { return double(words) / double(lines); }
};

// The script laid out as the presentation lays it out, and its words counted screen line by
// screen line as the presentation counts them.
Laid LayOut(const StringList& lines, int32_t width, int32_t height, int32_t fontSize) {
    LinePainter painter(width, height, fontSize, kGrey);
    const ScriptLayout layout = LayoutScript(SeparatedScript{lines, {}}, {0xFFFFFF, false, false},
                                             {width, 40, 40, false}, painter);
    Laid laid;
    laid.lineHeight = painter.LineHeight();
    laid.lines = int64_t(layout.screenLines.size());
    for (const ScreenLine& line : layout.screenLines) laid.words += ScreenLineWords(layout, line);
    return laid;
}

struct Screen {
    int32_t width, height;
};

TEST(PaceOnALayout, APaceReadsTheScriptsOwnWordsInItsTime) {
    TestApplication();
    const Screen screens[] = {{1280, 720}, {1920, 1080}, {3840, 2160}};
    const int32_t fonts[] = {30, 46, 80};
    for (const Script& script : Scripts()) {
        const int64_t words = ScriptWords(script.lines);
        for (const Screen& screen : screens) {
            double slowerFontSpeed = 0;
            for (const int32_t font : fonts) {
                SCOPED_TRACE(std::string(script.name) + ", " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height) + ", font " + std::to_string(font));
                const Laid laid = LayOut(script.lines, screen.width, screen.height, font);
                ASSERT_GT(laid.lines, 1);
                // No word is lost or counted twice where the lines wrap.
                EXPECT_EQ(laid.words, words);
                const double speed =
                    SpeedForWordsPerMinute(160, laid.lineHeight, laid.WordsPerLine());
                EXPECT_NEAR(WordsPerMinute(speed, laid.lineHeight, laid.WordsPerLine()), 160, 1e-9);
                // Every line passing the reading line at that speed takes the words' time.
                const double seconds = double(laid.lines * laid.lineHeight) / speed;
                EXPECT_NEAR(seconds, double(words) * 60 / 160, 1e-9 * seconds);
                // Larger letters: fewer words to a taller line, so more pixels a second.
                EXPECT_GT(speed, slowerFontSpeed);
                slowerFontSpeed = speed;
            }
        }
    }
}

// A wider screen holds more words a line: the same pace scrolls fewer pixels a second.
TEST(PaceOnALayout, AWiderScreenScrollsSlowerForTheSamePace) {
    TestApplication();
    const Script& script = Scripts().front();
    const Laid narrow = LayOut(script.lines, 1280, 1080, 46);
    const Laid wide = LayOut(script.lines, 3840, 1080, 46);
    ASSERT_EQ(narrow.lineHeight, wide.lineHeight);
    EXPECT_GT(wide.WordsPerLine(), narrow.WordsPerLine() * 2);
    EXPECT_LT(SpeedForWordsPerMinute(160, wide.lineHeight, wide.WordsPerLine()),
              SpeedForWordsPerMinute(160, narrow.lineHeight, narrow.WordsPerLine()) / 2);
}

// README's Presenting section gives the keys' speeds in words per minute for news copy at the
// default font on a 1080p screen; they hold for the news script here within 10%.
TEST(PaceOnALayout, TheKeysSpeedsReadAsTheReadmeSays) {
    TestApplication();
    const Laid laid = LayOut(Scripts().front().lines, 1920, 1080, kDefaultFontSize);
    struct Case {
        char key;
        double wordsPerMinute;
    } cases[] = {{'0', 7}, {'1', 360}, {'2', 1080}, {'5', 5400}, {'9', 11000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_NEAR(WordsPerMinute(SpeedOfKey(c.key), laid.lineHeight, laid.WordsPerLine()),
                    c.wordsPerMinute, c.wordsPerMinute * 0.1);
    }
    EXPECT_NEAR(SpeedForWordsPerMinute(160, laid.lineHeight, laid.WordsPerLine()), 22, 2.2);
}

}  // namespace
