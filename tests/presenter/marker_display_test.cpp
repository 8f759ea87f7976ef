/*
 * Checks ShowMarkers, which rewrites a separated script's lines and colour changes so that marker
 * slugs show as typed, hidden or dimmed. It also checks HalfwayColor, which gives dimmed slugs
 * their colour. Each case gives a script, then the lines and changes expected after ShowMarkers
 * runs with white plain text on a black background.
 */
#include "presenter/core/marker_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using ::testing::ElementsAreArray;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGrey = 0x7F7F7F;
constexpr TColor kDarkRed = 0x00007F;
// The style in effect where no change applies. It is passed to ShowMarkers for text before any
// change.
constexpr RunStyle kDefault{kWhite, false, false};

struct Case {
    const char* name;
    SeparatedScript script;
    StringList lines;
    std::vector<TColorChange> changes;
};

// ShowMarkers works in place, so the case's script is copied first.
void Check(const Case& c, MarkerDisplay display) {
    SCOPED_TRACE(c.name);
    SeparatedScript script = c.script;
    ShowMarkers(script, display, kDefault, kBlack);
    EXPECT_THAT(script.lines, ElementsAreArray(c.lines));
    EXPECT_THAT(script.changes, ElementsAreArray(c.changes));
}

TEST(MarkerDisplay, AsTypedChangesNothing) {
    const SeparatedScript script{{"[A12] Weather", "text"}, {{1, {kRed, true, false}}}};
    SeparatedScript shown = script;
    ShowMarkers(shown, MarkerDisplay::kAsTyped, kDefault, kBlack);
    EXPECT_EQ(shown.lines, script.lines);
    EXPECT_EQ(shown.changes, script.changes);
}

TEST(MarkerDisplay, HiddenSlugsLeaveTheLineAndTheStylesMoveUp) {
    // "Hi\r\n[A] red\r\nok": the marker line starts at 5, "red" at 9 and "ok" at 14.
    const Case cases[] = {
        {"no styles", {{"[A12] Weather"}, {}}, {"Weather"}, {}},
        {"a later line's change moves up",
         {{"Hi", "[A] red", "ok"}, {{9, {kRed}}, {14, {kWhite}}}},
         {"Hi", "red", "ok"},
         {{5, {kRed}}, {10, {kWhite}}}},
        {"a change inside the slug applies from the line's start",
         {{"Hi", "[A] red", "ok"}, {{6, {kRed, true, false}}}},
         {"Hi", "red", "ok"},
         {{5, {kRed, true, false}}}},
        {"of changes inside the slug the last decides",
         {{"[AB]x"}, {{1, {kRed}}, {3, {kWhite, false, true}}}},
         {"x"},
         {{1, {kWhite, false, true}}}},
        {"a change after the slug wins over one inside it",
         {{"[AB]x"}, {{2, {kRed}}, {5, {kWhite, true, false}}}},
         {"x"},
         {{1, {kWhite, true, false}}}},
        {"a slug that is the whole line leaves it empty",
         {{"[Intro]", "Good evening"}, {{10, {kRed}}}},
         {"", "Good evening"},
         {{3, {kRed}}}},
        {"two markers",
         {{"[A] one", "[B]  two", "three"}, {{1, {kRed}}, {15, {kWhite}}, {20, {kRed}}}},
         {"one", "two", "three"},
         {{1, {kRed}}, {6, {kWhite}}, {11, {kRed}}}},
    };
    for (const Case& c : cases) Check(c, MarkerDisplay::kHidden);
}

TEST(MarkerDisplay, DimmedSlugsHaveHalfTheirColourAndTheTextAfterThemKeepsItsOwn) {
    // A dimmed slug, with the space after it, takes the halfway colour between its run colour and
    // black, and the text after it gets the run's style back. In "[B] b" at 8, the slug 8 to 11
    // turns dark red and 12 returns to red.
    const Case cases[] = {
        {"default style",
         {{"[A12] Weather"}, {}},
         {"[A12] Weather"},
         {{1, {kGrey}}, {7, kDefault}}},
        {"a coloured bold run",
         {{"Hi", "[A] red"}, {{5, {kRed, true, false}}}},
         {"Hi", "[A] red"},
         {{5, {kDarkRed, true, false}}, {9, {kRed, true, false}}}},
        {"a run that starts inside the slug colours the text after it",
         {{"[AB] x y"}, {{3, {kRed}}, {8, {kWhite}}}},
         {"[AB] x y"},
         {{1, {kGrey}}, {6, {kRed}}, {8, {kWhite}}}},
        {"a change right after the slug stays",
         {{"[A]x"}, {{4, {kRed}}}},
         {"[A]x"},
         {{1, {kGrey}}, {4, {kRed}}}},
        {"lines without markers keep their changes",
         {{"plain", "[B] b", "tail"}, {{1, {kRed}}, {15, {kWhite}}}},
         {"plain", "[B] b", "tail"},
         {{1, {kRed}}, {8, {kDarkRed}}, {12, {kRed}}, {15, {kWhite}}}},
    };
    for (const Case& c : cases) Check(c, MarkerDisplay::kDimmed);
}

TEST(MarkerDisplay, HalfwayColoursEachChannel) {
    struct ColorCase {
        TColor a, b, halfway;
    } cases[] = {{kWhite, kBlack, kGrey},
                 {kRed, kBlack, kDarkRed},
                 {0x204060, 0x604020, 0x404040},
                 {kWhite, kWhite, kWhite}};
    // Each channel is averaged and rounded down: 0xFF with 0x00 gives 0x7F, and 0x20 with 0x60
    // gives 0x40.
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(HalfwayColor(c.a, c.b), c.halfway);
    }
}

}  // namespace
