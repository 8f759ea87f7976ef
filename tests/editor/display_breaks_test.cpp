/*
 * Checks where long paragraphs are cut for display, and how DisplayBreaks maps positions between
 * the plain text and the shown document, in which each break adds one separator character.
 */
#include "editor/text/display_breaks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// With a limit of 5, "aaaaa\naa bbbbbbb" leaves the five-character paragraph whole. The second
// paragraph starts at 6, breaks after its blank at 9, then at the limit at 14. A blank in a
// stretch's first half is ignored, and a break that would split the emoji at 4–5 moves back to 4.
TEST(DisplayBreaksFor, BreaksOnlyLongParagraphsAfterABlankOrElseAtTheLimit) {
    struct Case {
        const char* name;
        QString text;
        std::vector<int> breaks;
    } cases[] = {
        {"paragraphs of at most the limit", "aaaa\nbbbbb\n\ndd", {}},
        {"after the last blank of each stretch", "aaaa bbbb cc\nx", {5, 10}},
        {"each paragraph on its own", "aaaaa\naa bbbbbbb", {9, 14}},
        {"no blank: at the limit", "aaaaaaaaaaaa", {5, 10}},
        {"a blank only in the stretch's first half", "a aaaaaaaaaa", {5, 10}},
        {"never inside a surrogate pair", QString::fromUtf8("aaaa😀aaaa"), {4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayBreaksFor(c.text, 5), c.breaks);
    }
}

// "abc def ghi" shown as "abc |def |ghi": separators at document positions 4 and 9.
TEST(DisplayBreaks, TranslatesBetweenTextAndDocument) {
    // The first separator shifts every later document position by one, so text breaks 4 and 8
    // become separators at 4 and 9.
    const DisplayBreaks breaks = DisplayBreaks::FromTextBreaks({4, 8});
    EXPECT_THAT(breaks.Separators(), ElementsAre(4, 9));
    struct Case {
        int text;
        int caret;
        int character;
    } cases[] = {{0, 0, 0}, {3, 3, 3}, {4, 4, 5}, {5, 6, 6}, {8, 9, 10}, {11, 13, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breaks.CaretToDocument(c.text), c.caret);
        EXPECT_EQ(breaks.CharacterToDocument(c.text), c.character);
        EXPECT_EQ(breaks.ToText(c.caret), c.text);
        EXPECT_EQ(breaks.ToText(c.character), c.text);
    }
    EXPECT_EQ(breaks.ToText(4), 4);  // the separator stands at the text position of 'd'
    EXPECT_TRUE(breaks.IsSeparator(9));
    EXPECT_FALSE(breaks.IsSeparator(8));
    EXPECT_THAT(DisplayBreaks().Separators(), IsEmpty());
    EXPECT_EQ(DisplayBreaks().CharacterToDocument(7), 7);
}

}  // namespace
