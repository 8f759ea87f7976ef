/*
 * Tests the script file's run records. After the settings lines, each run is stored as a header
 * holding its colour and its bold and italic flags, then its text, then an end marker.
 * FormatRunHeader and ParseRunHeader convert one header, AppendRunRecord writes a record, and
 * ReadEditorRuns reads records back as styled runs. SeparateRunMarkup strips the markup into plain
 * lines plus TColorChange entries that say where each run's style starts. WelcomeScript builds the
 * sample that several tests share.
 */
#include "script/run_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "script/script_settings.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Colours keep red in the low byte, so 0x0000FF is red and 0x00FFFF is yellow.
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kLime = 0x00FF00;

// Navy background, yellow text at 64 points, speed 3, centred, mirrored left to right,
// left margin 40: "Ladies and gentlemen," and a line break in yellow, then "welcome!" in red bold.
StringList WelcomeScript() {
    TScriptSettings settings;
    settings.BackColor = 0x800000;
    settings.FontColor = kYellow;
    settings.FontSize = 64;
    settings.SpeedKey = '3';
    settings.Centered = true;
    settings.FlipHorizontal = true;
    settings.LeftMargin = 40;
    StringList list = SettingsLines(settings);
    AppendRunRecord(list, {kYellow, false, false}, "Ladies and gentlemen,\r\n");
    AppendRunRecord(list, {kRed, true, false}, "welcome!");
    return list;
}

// Drops the settings lines so the result starts at the first run header. This works only if
// kSettingsLineCount matches the number of lines SettingsLines writes.
StringList RunSectionOf(StringList script) {
    script.erase(script.begin(), script.begin() + kSettingsLineCount);
    return script;
}

TEST(RunWriter, ProducesTheWelcomeScriptByteForByte) {
    const std::string bytes = JoinLines(WelcomeScript());
    EXPECT_EQ(bytes,
              "8388608\r\n65535\r\n64\r\n3\r\n1\r\n1\r\n0\r\n40\r\n0\r\n"
              "[@$0000FFFF  !]Ladies and gentlemen,\r\n"
              "[!SECTIONEND@]\r\n"
              "[@$000000FFB !]welcome![!SECTIONEND@]\r\n");
    // The 132 bytes are 39 of settings lines, 38 for the first record's header, text and line
    // break, 16 for the end marker on its own line, and 39 for the second record.
    EXPECT_EQ(bytes.size(), 132u);
}

TEST(RunHeader, FormatsAndParses) {
    // A header is "[@$", eight hex digits of the colour as a 32-bit pattern (so -1 becomes
    // FFFFFFFF), 'B' or a space, 'I' or a space, then "!]": 15 characters in all.
    EXPECT_EQ(FormatRunHeader({kYellow, false, false}), "[@$0000FFFF  !]");
    EXPECT_EQ(FormatRunHeader({0xFF0000, false, true}), "[@$00FF0000 I!]");
    EXPECT_EQ(FormatRunHeader({-1, true, true}), "[@$FFFFFFFFBI!]");

    // Parsing is lenient. Lower-case hex digits are read, but lower-case flags do not mean bold or
    // italic, and the closing "!]" is not checked. A non-hex digit gives kUnreadableHeaderColor,
    // and a cut-off header keeps the digits it has ("00FF" is 0xFF) unless it has none.
    struct Case {
        const char* header;
        RunStyle expected;
    } cases[] = {
        {"[@$000000FFB !]", {kRed, true, false}},
        {"[@$0000ff00  !]", {kLime, false, false}},
        {"[@$0000FF00bi!]", {kLime, false, false}},
        {"[@$0000FF00 I??", {kLime, false, true}},
        {"[@$0000GG00B !]", {kUnreadableHeaderColor, true, false}},
        {"[@$00FF", {0xFF, false, false}},
        {"[@$", {kUnreadableHeaderColor, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(ParseRunHeader(c.header), c.expected);
    }
}

TEST(EditorRunReader, ReadsTheWelcomeScriptBack) {
    EXPECT_THAT(ReadEditorRuns(RunSectionOf(WelcomeScript())),
                ElementsAre(EditorRun{{kYellow, false, false}, "Ladies and gentlemen,\r\n"},
                            EditorRun{{kRed, true, false}, "welcome!"}));
}

TEST(EditorRunReader, FollowsTheReadingRulesOnOddInput) {
    const std::string red = "[@$000000FF  !]";
    const std::string lime = "[@$0000FF00B !]";
    // A run with no end marker takes the rest of the section, each line keeping its CRLF, and a
    // line break just before an end marker stays in the run's text. Text outside records is
    // dropped, header-like text inside a run stays text, a typed end marker ends the run, and a
    // header whose last character falls on the line's CR still leaves the full CRLF in the run.
    struct Case {
        const char* name;
        StringList section;
        std::vector<EditorRun> expected;
    } cases[] = {
        {"no headers", {"just text", ""}, {}},
        {"empty", {}, {}},
        {"missing end marker takes the rest", {red + "abc", "def"}, {{{kRed}, "abc\r\ndef\r\n"}}},
        {"text before the first header is skipped",
         {"intro", red + "a[!SECTIONEND@]"},
         {{{kRed}, "a"}}},
        {"garbage between records is skipped",
         {red + "a[!SECTIONEND@]junk", "more junk", lime + "b[!SECTIONEND@]"},
         {{{kRed}, "a"}, {{kLime, true}, "b"}}},
        {"a header inside a run stays text", {red + "x[@$y[!SECTIONEND@]"}, {{{kRed}, "x[@$y"}}},
        {"a typed end marker ends the run",
         {red + "one[!SECTIONEND@]two[!SECTIONEND@]"},
         {{{kRed}, "one"}}},
        {"a header at the very end", {"[@$0000"}, {{{kUnreadableHeaderColor}, ""}}},
        {"a header that swallows a CR keeps the line break",
         {"[@$000000FF  !", "abc[!SECTIONEND@]"},
         {{{kRed}, "\r\nabc"}}},
        {"lone end marker line", {red + "a", "[!SECTIONEND@]"}, {{{kRed}, "a\r\n"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadEditorRuns(c.section), c.expected);
    }
}

TEST(MarkupSeparation, JoinsRecordsAndNotesWhereEachRunStarts) {
    const SeparatedScript twoLines = SeparateRunMarkup(
        {"[@$00FFFFFF  !]Hello[!SECTIONEND@]", "[@$000000FFB !]World[!SECTIONEND@]"});
    // Positions are 1-based in the CRLF-joined text: "World" starts at 6, after the five
    // characters of "Hello". The CRLF that follows an end marker is dropped, so both records share
    // one line.
    EXPECT_THAT(twoLines.lines, ElementsAre("HelloWorld"));
    EXPECT_THAT(twoLines.changes, ElementsAre(TColorChange{1, {kWhite, false, false}},
                                              TColorChange{6, {kRed, true, false}}));

    const SeparatedScript welcome = SeparateRunMarkup(RunSectionOf(WelcomeScript()));
    EXPECT_THAT(welcome.lines, ElementsAre("Ladies and gentlemen,", "welcome!"));
    // "Ladies and gentlemen," is 21 characters plus the CRLF, so "welcome!" starts at position 24.
    EXPECT_THAT(welcome.changes, ElementsAre(TColorChange{1, {kYellow, false, false}},
                                             TColorChange{24, {kRed, true, false}}));
}

TEST(MarkupSeparation, HandlesMarkupInOddPlaces) {
    // Only one change is kept per position, from the last header there. Removing a header can join
    // the text around it into a new header, and a header cut off at the very end gets
    // kUnreadableHeaderColor.
    struct Case {
        const char* name;
        StringList section;
        StringList lines;
        std::vector<TColorChange> changes;
    } cases[] = {
        {"empty", {}, {}, {}},
        {"no headers", {"plain", "", "text"}, {"plain", "", "text"}, {}},
        {"text before the first header joins its line",
         {"intro", "[@$000000FF  !]x[!SECTIONEND@]"},
         {"introx"},
         {{6, {kRed}}}},
        {"text after an end marker stays",
         {"[@$000000FF  !]a[!SECTIONEND@]b"},
         {"ab"},
         {{1, {kRed}}}},
        {"a header formed where another was removed",
         {"a[@[@$000000FF  !]$0000FF00  !]b"},
         {"ab"},
         {{2, {kLime}}}},
        {"of two headers in a row the later one decides",
         {"[@$000000FF  !][@$0000FF00  !]x[@$000000FF  !]y"},
         {"xy"},
         {{1, {kLime}}, {2, {kRed}}}},
        {"a header that swallows a CR leaves the line break",
         {"[@$000000FF  !", "abc"},
         {"", "abc"},
         {{1, {kRed}}}},
        {"a truncated header at the end", {"x[@$00FF"}, {"x"}, {{2, {kUnreadableHeaderColor}}}},
        {"lower-case flags are regular", {"[@$000000FFbi!]z"}, {"z"}, {{1, {kRed}}}},
        {"empty lines keep their place",
         {"[@$000000FF  !]a", "", "", "b[!SECTIONEND@]"},
         {"a", "", "", "b"},
         {{1, {kRed}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SeparatedScript result = SeparateRunMarkup(c.section);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.changes, c.changes);
    }
}

TEST(MarkupSeparation, PositionsIndexTheJoinedText) {
    // Every change must point at the first character of its run in the text the layout walks.
    const SeparatedScript result = SeparateRunMarkup(
        {"[@$000000FF  !]first line", "second[!SECTIONEND@]", "[@$0000FF00  !]third[!SECTIONEND@]",
         "[@$00FF0000  !]", "fourth[!SECTIONEND@]"});
    const std::string joined = JoinLines(result.lines);
    ASSERT_EQ(result.changes.size(), 3u);
    EXPECT_EQ(joined.substr(result.changes[0].Position - 1, 5), "first");
    EXPECT_EQ(joined.substr(result.changes[1].Position - 1, 5), "third");
    // The third header stands alone on its line, so its change points at the CRLF after it, which
    // stays as text of that run.
    EXPECT_EQ(joined.substr(result.changes[2].Position - 1, 2), "\r\n");
    EXPECT_THAT(result.lines, ElementsAre("first line", "secondthird", "fourth"));
}

}  // namespace
