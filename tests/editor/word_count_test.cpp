/*
 * Tests the editor's word count, the reading time worked out from it at 150 words a minute, and
 * the tooltips built from both. The first two tests call the pure functions CountWords,
 * ReadingTimeText and WordCountTip. The third drives a whole editor through TEditorHarness: typing
 * or setting text only schedules a count, and the tooltips of the text box and of Start change
 * once WritingAids reports the count is no longer pending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "editor/window/writing_aids.h"
#include "editor/writing/reading_time.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::HasSubstr;

// A word is a stretch between separators that holds at least one letter or digit. In "Hello, world
// - again!\n3 times" the lone "-" is not a word, which leaves 5. Apostrophes and hyphens inside a
// stretch keep "don't" and "stop-now" as one word each. A no-break space separates like a tab
// does, and dashes, ellipses and "!!" count as nothing.
TEST(WordCount, CountsStretchesHoldingALetterOrDigit) {
    struct Case {
        const char* text;
        int words;
    } cases[] = {
        {"", 0},
        {"   \n\n ", 0},
        {"one", 1},
        {"Hello, world - again!\n3 times", 5},
        {"don't stop-now", 2},
        {"tab\tseparated\u00A0words", 3},
        {"\u2014 \u2026 !!", 0},
        {"Grüße aus Köln", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The literals are UTF-8, so fromUtf8 keeps "ü", "ß" and "ö" as letters of their words.
        EXPECT_EQ(CountWords(QString::fromUtf8(c.text)), c.words);
    }
}

// Seconds are words × 60 / 150, rounded to the nearest second. 2 words are 0.8 s and show as "1
// s". 149 words are 59.6 s, which rounds to 60 and shows as "1 min". 8999 words round up to 3600
// s, shown as "1 h". Once there are hours, seconds are no longer shown: 9150 words are 3660 s and
// show as "1 h 1 min".
TEST(WordCount, ReadingTimeAtOneHundredFiftyWordsAMinute) {
    struct Case {
        int words;
        const char* time;
    } cases[] = {{0, "0 s"},     {1, "0 s"},          {2, "1 s"},          {100, "40 s"},
                 {149, "1 min"}, {150, "1 min"},      {375, "2 min 30 s"}, {300, "2 min"},
                 {9000, "1 h"},  {9150, "1 h 1 min"}, {8999, "1 h"},       {1500, "10 min"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(ReadingTimeText(c.words).toStdString(), c.time);
    }
    EXPECT_EQ(WordCountTip(1).toStdString(), "1 word, about 0 s to read at 150 words a minute");
    EXPECT_EQ(WordCountTip(375).toStdString(),
              "375 words, about 2 min 30 s to read at 150 words a minute");
}

// The text's and Start's tooltips follow the text after a pause in typing, not on every key.
TEST(WordCount, TooltipsFollowTheTextAfterAPause) {
    TEditorHarness editor;
    WritingAids& aids = editor.form().Aids();
    // The text is cleared and counted at once, so the test starts from "0 words" without waiting
    // for the pause.
    editor.text().Clear();
    aids.UpdateWordCount();
    EXPECT_THAT(editor.form().Controls().MmoText->toolTip().toStdString(), HasSubstr("0 words"));

    editor.Type("one two three four");

    // Typing only schedules the count, so right after typing it is pending and the tooltip still
    // says "0 words".
    EXPECT_TRUE(aids.WordCountPending());
    EXPECT_THAT(editor.form().Controls().MmoText->toolTip().toStdString(), HasSubstr("0 words"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aids.WordCountPending(); }, 60000));
    // Four words are 1.6 s, which rounds to 2 s.
    const std::string tip = "4 words, about 2 s to read at 150 words a minute";
    EXPECT_EQ(editor.form().Controls().MmoText->toolTip().toStdString(), tip);
    EXPECT_THAT(editor.form().Controls().BtnStart->toolTip().toStdString(), HasSubstr(tip));
    // Start's tooltip holds the count text and also names its F5 shortcut.
    EXPECT_THAT(editor.form().Controls().BtnStart->toolTip().toStdString(), HasSubstr("F5"));

    // SetText starts the pause too. 300 words at 150 a minute are exactly 120 s, shown as "2 min".
    editor.text().SetText(QString("word ").repeated(300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aids.WordCountPending(); }, 60000));
    EXPECT_THAT(editor.form().Controls().MmoText->toolTip().toStdString(),
                HasSubstr("300 words, about 2 min"));
}

}  // namespace
