/*
 * Tests the paragraph-marker rules. MarkerSlug and MarkerPrefixLength read a bracketed slug that
 * opens a line, SameSlug compares slugs, FindMarkers collects each marker with its paragraph
 * index, and MarkerIndexOf looks one up by slug. One test first passes the lines through
 * SeparateRunMarkup, so markers are found in the text as shown, not in the stored run records.
 */
#include "script/markers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/run_records.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A slug is 1 to 24 ASCII letters, digits, '-' or '_' in brackets starting at column 0. The prefix
// covers the brackets plus one following space or tab, so "[A12] Weather" gives 5 + 1 = 6 and
// "[3]Sport" gives 3. Every rejected line has prefix length 0.
TEST(MarkerRule, ASlugCountsOnlyInBracketsAtTheStartOfAParagraph) {
    struct Case {
        const char* line;
        std::optional<std::string> slug;
        std::size_t prefix;
    } cases[] = {
        {"[A12] Weather", "A12", 6},
        {"[Intro]", "Intro", 7},
        {"[3]Sport", "3", 3},
        {"[story-2_b]\tNext", "story-2_b", 12},
        {"[abcdefghijklmnopqrstuvwx] 24 characters", "abcdefghijklmnopqrstuvwx", 27},
        {"[abcdefghijklmnopqrstuvwxy] 25 characters", std::nullopt, 0},
        {"Weather [A12]", std::nullopt, 0},
        {" [A12] Weather", std::nullopt, 0},
        {"[] Weather", std::nullopt, 0},
        {"[", std::nullopt, 0},
        {"[A12", std::nullopt, 0},
        {"[A 12] Weather", std::nullopt, 0},
        {"[A12.3] Weather", std::nullopt, 0},
        {"[[A12]] Weather", std::nullopt, 0},
        {"[Ä12] umlaut", std::nullopt, 0},
        {"(A12) Weather", std::nullopt, 0},
        {"", std::nullopt, 0},
        // Right-to-left text: the slug opens the paragraph in reading order, whatever side the
        // line is drawn from.
        {"[A12] \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "A12", 6},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D [A12]", std::nullopt, 0},
        {"[\xD7\xA9] \xD7\x9C\xD7\x95\xD7\x9D", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(MarkerSlug(c.line), c.slug);
        EXPECT_EQ(MarkerPrefixLength(c.line), c.prefix);
    }
}

// Case is ignored only for letters; the lengths must match exactly, and '-' and '_' stay distinct.
TEST(MarkerRule, SlugsCompareWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"A12", "A12", true}, {"a12", "A12", true},   {"Intro", "INTRO", true},
        {"A12", "A1", false}, {"A12", "A12 ", false}, {"A-1", "A_1", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(SameSlug(c.a, c.b), c.same);
    }
}

// The rule reads the text the presentation shows, after the run markup is gone: a slug typed
// across colour runs, or a bracket that a run's end marker follows, reads as it shows.
TEST(MarkerRule, ReadsTheShownTextOfColouredRuns) {
    // Each case first joins the runs into the shown paragraphs. In the split case "[A1" and "2]
    // Weather" become "[A12] Weather". In the bracket case "Intro[" and "B] text" become "Intro[B]
    // text", where the bracket no longer opens the paragraph.
    struct Case {
        const char* name;
        StringList runSection;
        std::vector<Marker> markers;
    } cases[] = {
        {"slug in a red run of its own",
         {"[@$000000FF  !][A12][!SECTIONEND@]", "[@$00FFFFFF  !] Weather[!SECTIONEND@]"},
         {{"A12", 0}}},
        {"slug split over two runs",
         {"[@$000000FFB !][A1[!SECTIONEND@]", "[@$00FFFFFF  !]2] Weather[!SECTIONEND@]"},
         {{"A12", 0}}},
        {"bracket followed by the end marker",
         {"[@$00FFFFFF  !]Intro[[!SECTIONEND@]", "[@$00FFFFFF  !]B] text[!SECTIONEND@]"},
         {}},
        {"an opening bracket alone before the end marker",
         {"[@$00FFFFFF  !][[!SECTIONEND@]", "[@$00FFFFFF  !]B] Sport[!SECTIONEND@]"},
         {{"B", 0}}},
        {"markers on later paragraphs of one run",
         {"[@$00FFFFFF  !]Good evening.", "[Sport] Results", "[sport] Again", "[!SECTIONEND@]"},
         {{"Sport", 1}, {"sport", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindMarkers(SeparateRunMarkup(c.runSection).lines), c.markers);
    }
}

TEST(MarkerLookup, FindsTheFirstOfDuplicateSlugs) {
    const std::vector<Marker> markers =
        FindMarkers({"[Intro] Hello", "text", "[A12] Weather", "[a12] again", "[B] Sport"});
    EXPECT_THAT(markers, ElementsAre(Marker{"Intro", 0}, Marker{"A12", 2}, Marker{"a12", 3},
                                     Marker{"B", 4}));
    // MarkerIndexOf answers with the position in the markers vector, not the paragraph number.
    // "A12" sits in paragraph 2 but at index 1, and "a12" also gives 1 because the first
    // case-insensitive match wins.
    struct Case {
        const char* slug;
        std::optional<std::size_t> index;
    } cases[] = {{"Intro", 0}, {"A12", 1},          {"a12", 1},
                 {"b", 3},     {"C", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slug);
        EXPECT_EQ(MarkerIndexOf(markers, c.slug), c.index);
    }
    // A bracketed slug later in a line is no marker, so these lines give an empty result.
    EXPECT_THAT(FindMarkers({"No markers", "at all [A]"}), IsEmpty());
}

}  // namespace
