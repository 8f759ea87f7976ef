#include "presenter/core/voice_place.h"

#include <gtest/gtest.h>

#include "presenter/core/reading_position.h"

namespace {

TEST(FirstWordFrom, TheFirstWordOfAScreenLine) {
    const std::vector<ScriptWordPlace> places = {{0, 0}, {0, 6}, {0, 12}, {2, 0}, {2, 4}};
    struct Case {
        int64_t paragraph;
        int64_t offset;
        int64_t expected;
    } cases[] = {
        {0, 0, 0}, {0, 6, 1},
        {0, 3, 1}, {0, 13, 3},  // past the paragraph's last word: the next paragraph's first
        {1, 0, 3},              // an empty paragraph
        {2, 4, 4}, {2, 9, 4},   // past the last word: the last
        {7, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paragraph << ":" << c.offset);
        EXPECT_EQ(FirstWordFrom(places, c.paragraph, c.offset), c.expected);
    }
    EXPECT_EQ(FirstWordFrom({}, 0, 0), std::nullopt);
}

// However far through its line the word is, the line is the one at the reading line, and a
// word further on puts the line higher.
TEST(PositionReading, TheWordsLineIsAtTheReadingLine) {
    struct Geometry {
        int32_t lineHeight;
        int32_t screenHeight;
        int32_t readingLine;
    } geometries[] = {{60, 768, 256}, {57, 1080, 360}, {1, 600, 200}, {200, 1080, 1079}};
    for (const Geometry& g : geometries) {
        for (const int64_t line : {0, 1, 17, 400}) {
            double lastTop = 1e18;
            for (const double fraction : {0.0, 0.2, 0.5, 0.98, 0.9999, 1.0}) {
                SCOPED_TRACE(testing::Message()
                             << g.lineHeight << " line " << line << " at " << fraction);
                const double position =
                    PositionReading(line, fraction, g.lineHeight, g.screenHeight, g.readingLine);
                EXPECT_EQ(
                    ScreenLineAt(position, line + 1, g.lineHeight, g.screenHeight, g.readingLine),
                    line);
                const double top = double(LineTop(line, g.lineHeight, g.screenHeight, position));
                EXPECT_LE(top, lastTop);
                lastTop = top;
            }
        }
    }
    EXPECT_EQ(PositionReading(0, 0, 60, 768, 256), 572);
}

}  // namespace
