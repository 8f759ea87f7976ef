/*
 * Checks how a scroll position maps to screen lines, source paragraphs and markers.
 * PositionForScreenLine and ScreenLineAtReadingLine convert between a scroll position and the
 * screen line on the reading line. FirstScreenLineOf and ReadingPlaceOf go from source lines to
 * screen lines and back, on layouts built with 10-pixel characters. CurrentMarker, NextMarker and
 * PreviousMarker pick markers from the resulting ReadingPlace.
 */
#include "presenter/core/marker_jumps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Every character 10 pixels wide.
class FixedWidthMeasurer : public TextMeasurer {
public:
    int32_t Advance(std::string_view, const RunStyle&) override { return 10; }
};

// 100 pixels of room: ten characters to a screen line.
ScriptLayout Lay(const StringList& lines) {
    // A fresh measurer is enough here because it keeps no state between calls.
    FixedWidthMeasurer measurer;
    return LayoutScript(SeparatedScript{lines, {}}, RunStyle{}, {100, 0, 0, false}, measurer);
}

TEST(ReadingLine, AJumpPutsTheMiddleOfTheLineOnTheReadingLine) {
    struct Case {
        int64_t line;
        int32_t lineHeight, screenHeight, readingLine;
        double position;
    } cases[] = {
        {0, 60, 768, 256, 602}, {1, 60, 768, 256, 662}, {7, 61, 1080, 360, 1238},
        {0, 60, 768, 0, 858},   {3, 1, 10, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const double position =
            PositionForScreenLine(c.line, c.lineHeight, c.screenHeight, c.readingLine);
        EXPECT_EQ(position, c.position);
        // The line's top edge, H - p + (i + 1) h, lies half a line above the reading line.
        const double top = c.screenHeight - position + (c.line + 1) * c.lineHeight;
        EXPECT_EQ(top, c.readingLine - c.lineHeight / 2);
        EXPECT_EQ(ScreenLineAtReadingLine(position, c.lineHeight, c.screenHeight, c.readingLine),
                  c.line);
    }
}

TEST(ReadingLine, NamesTheLineWhoseBandCoversIt) {
    // h 60, H 768, reading line 256: line i covers it for 572 + 60 i <= p < 632 + 60 i.
    struct Case {
        double position;
        int64_t line;
    } cases[] = {{0, -10}, {511, -2}, {512, -1},  {571, -1}, {572, 0},
                 {631, 0}, {632, 1},  {631.6, 1}, {2000, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ScreenLineAtReadingLine(c.position, 60, 768, 256), c.line);
    }
}

TEST(MarkerJumps, FindTheFirstScreenLineOfAParagraphOrTheNextOneShown) {
    // Screen lines: 0 "[A] intro", 1-2 "Twenty characters", none for "", 3 "[B] sport".
    const ScriptLayout layout = Lay({"[A] intro", "Twenty characters", "", "[B] sport"});
    ASSERT_EQ(layout.screenLines.size(), 4u);
    struct Case {
        std::size_t source;
        std::optional<int64_t> screen;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(FirstScreenLineOf(layout.screenLines, c.source), c.screen);
    }
}

TEST(MarkerJumps, ReadingPlaceKnowsTheParagraphsAtAndAboveTheReadingLine) {
    const ScriptLayout layout = Lay({"[A] intro", "Twenty characters", "", "[B] sport"});
    // sourceLineAbove is the source line of the screen line just above. Past the last screen line,
    // the complete layout names 4, one past its last paragraph. Before the first screen line, both
    // values are -1.
    struct Case {
        int64_t screenLine;
        int64_t source;
        int64_t above;
    } cases[] = {{-3, -1, -1}, {0, 0, -1}, {1, 1, 0}, {2, 1, 1}, {3, 3, 1}, {4, 4, 3}, {99, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenLine);
        const ReadingPlace place = ReadingPlaceOf(layout, c.screenLine);
        EXPECT_EQ(place.sourceLine, c.source);
        EXPECT_EQ(place.sourceLineAbove, c.above);
    }
}

TEST(MarkerJumps, ALineBeyondAnUnfinishedLayoutIsTheLastLaidOut) {
    FixedWidthMeasurer measurer;
    ScriptLayout layout =
        StartLayout(SeparatedScript{{"one", "two", "three"}, {}}, RunStyle{}, {100, 0, 0, false});
    ExtendLayout(layout, 2, measurer);
    ASSERT_FALSE(LayoutComplete(layout));
    EXPECT_EQ(ReadingPlaceOf(layout, 5).sourceLine, 1);
    EXPECT_EQ(ReadingPlaceOf(layout, 5).sourceLineAbove, 0);
}

TEST(MarkerJumps, NextPreviousAndCurrentAtEveryPlace) {
    const std::vector<Marker> markers{{"A", 0}, {"B", 3}, {"C", 7}};
    using Index = std::optional<std::size_t>;
    const Index none;
    // By these cases, current is the last marker at or before sourceLine, and next is the first
    // marker after it. Previous is the last marker at or before sourceLineAbove. So inside B's
    // paragraph, previous goes back to B's own start, while on B's first line it goes to A.
    struct Case {
        const char* where;
        ReadingPlace place;
        Index current, next, previous;
    } cases[] = {
        {"before the text", {-1, -1}, none, 0, none},
        {"on A's first line", {0, -1}, 0, 1, none},
        {"inside A's paragraph", {0, 0}, 0, 1, 0},
        {"after A", {1, 0}, 0, 1, 0},
        {"on B's first line", {3, 1}, 1, 2, 0},
        {"on B's first line, empty lines above", {3, 2}, 1, 2, 0},
        {"inside B's paragraph", {3, 3}, 1, 2, 1},
        {"on C's first line", {7, 6}, 2, none, 1},
        {"after C", {8, 8}, 2, none, 2},
        {"after the text", {12, 11}, 2, none, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(CurrentMarker(markers, c.place), c.current);
        EXPECT_EQ(NextMarker(markers, c.place), c.next);
        EXPECT_EQ(PreviousMarker(markers, c.place), c.previous);
    }
}

TEST(MarkerJumps, AScriptWithoutMarkersHasNoneToGoTo) {
    for (const ReadingPlace place : {ReadingPlace{-1, -1}, ReadingPlace{4, 4}}) {
        EXPECT_EQ(CurrentMarker({}, place), std::nullopt);
        EXPECT_EQ(NextMarker({}, place), std::nullopt);
        EXPECT_EQ(PreviousMarker({}, place), std::nullopt);
    }
}

// A marker whose slug is all its line shows nothing when slugs are hidden: its jump goes to the
// next line shown, and "previous" from there still goes back past it.
TEST(MarkerJumps, AMarkerLineThatShowsNothingStillTakesPartInJumps) {
    const StringList lines{"[A] intro", "", "more", "", "text"};  // line 1 was "[B]"
    const std::vector<Marker> markers{{"A", 0}, {"B", 1}};
    const ScriptLayout layout = Lay(lines);
    ASSERT_EQ(FirstScreenLineOf(layout.screenLines, 1), 1);
    const ReadingPlace onMore = ReadingPlaceOf(layout, 1);
    EXPECT_EQ(CurrentMarker(markers, onMore), 1u);
    EXPECT_EQ(PreviousMarker(markers, onMore), 0u);
    EXPECT_EQ(NextMarker(markers, ReadingPlaceOf(layout, 0)), 1u);
}

}  // namespace
