/*
 * Tests script markers, which are paragraphs that open with a bracketed slug. It covers how
 * InsertMarker adds a marker, how a target duration is kept per script path in the user settings,
 * and how the reading time is compared with it. It also checks the marker keys and panel inside
 * the editor. The fixture points QSettings' user scope at a temporary folder, so the settings
 * tests never touch the user's own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>

#include "editor/window/writing_aids.h"
#include "editor/writing/marker_panel.h"
#include "editor/writing/script_markers.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every test keeps the user's settings in a folder of its own, never the real ones.
class MarkersTest : public ::testing::Test {
protected:
    // Runs before any test body creates a QSettings object, which is when the path must already be
    // set.
    MarkersTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_folder.path()));
    }

    TemporaryFolder m_folder;
};

// Places a cursor offset characters into paragraph number paragraph; the offset is not checked
// against the paragraph's length.
QTextCursor CursorInParagraph(QTextDocument& document, int paragraph, int offset) {
    QTextCursor cursor(document.findBlockByNumber(paragraph));
    cursor.setPosition(cursor.block().position() + offset);
    return cursor;
}

// A slug must open the paragraph, so the indented one and the one mid-line are skipped, as is the
// one of non-ASCII bytes. '[a12]' is listed beside '[A12]'. Each marker holds its slug, paragraph
// number and the text after the space, which is empty for '[Sport]'.
TEST_F(MarkersTest, TheDocumentsMarkersAreItsParagraphsThatOpenWithASlug) {
    QTextDocument document(
        QString::fromUtf8("Good evening.\n[A12] Weather\n  [B] indented\n"
                          "[Sport]\ntext [C] later\n[\xD7\xA9] x\n[a12] again"));
    EXPECT_THAT(MarkersOfDocument(document),
                ElementsAre(EditorMarker{"A12", 1, "Weather"}, EditorMarker{"Sport", 3, ""},
                            EditorMarker{"a12", 6, "again"}));
}

// The slug goes at the paragraph start whatever the offset, followed by a space. It takes the
// first free number after M, comparing case-insensitively: with '[M1]' and '[m2]' present the next
// is M3. A paragraph already marked keeps its slug and its text.
TEST_F(MarkersTest, InsertingAMarkerPutsAFreeSlugAtTheParagraphStartAndSelectsIt) {
    struct Case {
        const char* name;
        const char* text;
        int paragraph;
        int offset;
        const char* after;
        const char* slug;
    } cases[] = {
        {"middle of a paragraph", "Intro\nWeather today", 1, 7, "Intro\n[M1] Weather today", "M1"},
        {"start of the text", "Intro", 0, 0, "[M1] Intro", "M1"},
        {"empty paragraph", "Intro\n\nEnd", 1, 0, "Intro\n[M1] \nEnd", "M1"},
        {"next free slug", "[M1] one\n[m2] two\nthree", 2, 3, "[M1] one\n[m2] two\n[M3] three",
         "M3"},
        {"a marker keeps its slug", "[A12] Weather", 0, 9, "[A12] Weather", "A12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document(QString::fromUtf8(c.text));
        QTextCursor selection;
        EXPECT_EQ(InsertMarker(CursorInParagraph(document, c.paragraph, c.offset), &selection),
                  c.slug);
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.after));
        EXPECT_EQ(selection.selectedText(), c.slug);
        EXPECT_EQ(selection.blockNumber(), c.paragraph);
        // Only a changed text is undone, and one undo must restore it, so the insertion has to be
        // a single edit block.
        if (std::string(c.text) != c.after) {
            document.undo();
            EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text)) << "not one undo step";
        }
    }
}

// The slug goes into a paragraph that is all red and bold, so its first two characters must carry
// that format.
TEST_F(MarkersTest, AnInsertedMarkerTakesTheStyleOfTheTextItStandsBefore) {
    QTextDocument document("Intro\nWeather");
    QTextCursor styled(document.findBlockByNumber(1));
    styled.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    red.setFontWeight(QFont::Bold);
    styled.mergeCharFormat(red);
    InsertMarker(CursorInParagraph(document, 1, 3));
    QTextCursor slug(document.findBlockByNumber(1));
    slug.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
    EXPECT_EQ(slug.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(slug.charFormat().fontWeight(), QFont::Bold);
}

// Targets are stored per path; saving 0 removes a target rather than storing zero, and an empty
// path never has one.
TEST_F(MarkersTest, TargetDurationsAreKeptPerScriptFileInTheUserSettings) {
    const QString talk = "/srv/anna/talks/keynote 2026.tpt";
    const QString news = "/srv/anna/news/six o'clock.tpt";
    EXPECT_EQ(LoadTargetSeconds(talk), std::nullopt);
    SaveTargetSeconds(talk, 1200);
    SaveTargetSeconds(news, 300);
    EXPECT_EQ(LoadTargetSeconds(talk), 1200);
    EXPECT_EQ(LoadTargetSeconds(news), 300);
    SaveTargetSeconds(talk, 0);
    EXPECT_EQ(LoadTargetSeconds(talk), std::nullopt);
    EXPECT_EQ(LoadTargetSeconds(news), 300);
    EXPECT_EQ(LoadTargetSeconds(""), std::nullopt);
}

TEST_F(MarkersTest, TheReadingTimeIsComparedWithTheTarget) {
    struct Case {
        int words;
        std::optional<int> target;
        const char* text;
    } cases[] = {
        {625, 300,
         "About 4:10 to read at 150 words a minute: 0:50 under the target of 5:00.\n"
         "125 words a minute end on time."},
        {625, std::nullopt, "About 4:10 to read at 150 words a minute."},
        {750, 300,
         "About 5:00 to read at 150 words a minute: on the target of 5:00.\n"
         "150 words a minute end on time."},
        {10000, 3600,
         "About 1:06:40 to read at 150 words a minute: 6:40 over the target of 1:00:00.\n"
         "167 words a minute end on time."},
        {0, 60, "About 0:00 to read at 150 words a minute: 1:00 under the target of 1:00."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(TargetComparisonText(c.words, c.target).toStdString(), c.text);
    }
}

// As the user works: Ctrl+M marks the paragraph being written, Ctrl+Shift+M opens the list,
// choosing a marker puts the cursor there, and the target is kept for the saved script.
TEST_F(MarkersTest, TheKeysInsertAMarkerAndTheListJumpsTheCursor) {
    TEditorHarness editor;
    editor.Activate();
    editor.text().SetText("Good evening.\r\nWeather today\r\n[Sport] Results");
    // Cleared so the check below sees that inserting the marker is what marks the text modified.
    editor.form().TextModified = false;
    QTextEdit* text = editor.form().Controls().MmoText;
    text->setFocus();
    text->setTextCursor(CursorInParagraph(*text->document(), 1, 4));
    QTest::keyClick(text, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(text->document()->findBlockByNumber(1).text(), "[M1] Weather today");
    EXPECT_TRUE(editor.form().TextModified);
    // The slug is selected: typing names the marker.
    QTest::keyClicks(text, "W7");
    EXPECT_EQ(text->document()->findBlockByNumber(1).text(), "[W7] Weather today");

    // Ctrl+Shift+M opens the panel, which lists the renamed marker in its new name.
    QTest::keyClick(text, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    MarkerPanel& panel = editor.form().Aids().Markers();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(panel.list->count(), 2);
    EXPECT_EQ(panel.list->item(0)->text(), "[W7] Weather today");
    EXPECT_EQ(panel.list->item(1)->text(), "[Sport] Results");
    // Moves the cursor away first, so the click is what puts it at the start of paragraph 2.
    text->setTextCursor(CursorInParagraph(*text->document(), 0, 2));
    QTest::mouseClick(panel.list->viewport(), Qt::LeftButton, {},
                      panel.list->visualItemRect(panel.list->item(1)).center());
    EXPECT_EQ(text->textCursor().blockNumber(), 2);
    EXPECT_EQ(text->textCursor().positionInBlock(), 0);

    // An unsaved script has no file to keep a target for.
    EXPECT_FALSE(panel.target->isEnabled());
    editor.form().CurrentFileName = FilePathIn(m_folder, "news.tpt");
    // Refresh is what picks up the newly set CurrentFileName here.
    panel.Refresh();
    ASSERT_TRUE(panel.target->isEnabled());
    panel.target->setTime(QTime(0, 2, 30));
    // Setting the time saves it at once under the current file name as seconds, so 2:30 becomes
    // 150.
    EXPECT_EQ(LoadTargetSeconds(editor.form().CurrentFileName), 150);
    EXPECT_THAT(panel.comparison->text().toStdString(), HasSubstr("the target of 2:30"));
}

}  // namespace
