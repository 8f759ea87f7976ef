/*
 * Checks the conversion between editor runs of UTF-8 text with CR LF breaks and one control text
 * with a format range for each run, and the way back from control text to UTF-8.
 */
#include "editor/text/run_text_conversion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// "Ladies\r\nand\r\n" becomes 11 characters (6 + 1 + 3 + 1), "wélcome" becomes 7 and the emoji
// plus "!" becomes 3, so the runs start at 0, 11 and 18.
TEST(LayOutRuns, EachRunCoversExactlyItsOwnCharactersInTheControlsUnits) {
    // Line breaks arrive as CR LF and count one character in the control; "é" is two bytes and
    // one UTF-16 unit; the emoji is four bytes and two UTF-16 units.
    const std::vector<EditorRun> runs = {
        {{0x00FFFF, false, false}, "Ladies\r\nand\r\n"},
        {{0x0000FF, true, false}, "w\xC3\xA9lcome"},
        {{0xFF0000, false, true}, "\xF0\x9F\x98\x80!"},
    };
    const TRunLayout layout = LayOutRuns(runs);

    EXPECT_EQ(layout.text, QString::fromUtf8("Ladies\nand\nwélcome😀!"));
    EXPECT_THAT(layout.formats,
                ElementsAre(TFormatArr{0x00FFFF, 0, 0, 11}, TFormatArr{0x0000FF, fsBold, 11, 7},
                            TFormatArr{0xFF0000, fsItalic, 18, 3}));
    const TFormatArr& last = layout.formats.back();
    EXPECT_EQ(last.Start + last.Length, layout.text.size());
}

// An empty run keeps a format entry of length 0 at the current position, so there is still one
// entry per run.
TEST(LayOutRuns, EmptyRunsTakeNoCharacters) {
    const TRunLayout layout =
        LayOutRuns({{{1, true, true}, ""}, {{2, false, false}, "ab"}, {{3, false, false}, ""}});
    EXPECT_EQ(layout.text, "ab");
    EXPECT_THAT(layout.formats, ElementsAre(TFormatArr{1, fsBold | fsItalic, 0, 0},
                                            TFormatArr{2, 0, 0, 2}, TFormatArr{3, 0, 2, 0}));
}

// Each "\n" becomes CR LF, no final break is added, and characters are written as UTF-8.
TEST(RunTextOf, WritesUtf8WithCrLfBreaks) {
    struct Case {
        QString text;
        std::string expected;
    } cases[] = {{"", ""},
                 {"one line", "one line"},
                 {"a\nb\n", "a\r\nb\r\n"},
                 {"\n\n", "\r\n\r\n"},
                 {QString::fromUtf8("Grüße 😀"),
                  "Gr\xC3\xBC\xC3\x9F"
                  "e \xF0\x9F\x98\x80"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RunTextOf(c.text), c.expected);
    }
}

}  // namespace
