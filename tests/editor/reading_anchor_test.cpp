/*
 * Tests ReadingAnchor against a document of twenty one-line paragraphs. Edits are made in the
 * editor, while the presentation reports places in the numbering of the text it last loaded. One
 * table of steps is run in order on one anchor and one document, so each step builds on the state
 * the earlier ones left. After every step, Place() must equal that step's expected paragraph and
 * offset. An empty report at the end clears the place.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "control/presentation_link.h"
#include "editor/operator/reading_anchor.h"

namespace {

// A report of a place, given as paragraph and offset, in the text of the given script revision.
PresentationState Reported(int paragraph, int offset, int revision) {
    PresentationState state;
    state.paragraph = paragraph;
    state.paragraphOffset = offset;
    state.scriptRevision = revision;
    return state;
}

// "Line 0" ... "Line 19", one paragraph each.
void FillLines(QTextDocument& document) {
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QString("Line %1").arg(i);
    document.setPlainText(lines.join('\n'));
}

// Inserts at a character offset within the given paragraph, counted from its start.
void InsertAt(QTextDocument& document, int paragraph, int offset, const QString& text) {
    QTextCursor cursor(document.findBlockByNumber(paragraph));
    cursor.setPosition(cursor.position() + offset);
    cursor.insertText(text);
}

// Reports made in the numbering of the text the presentation shows; the anchor is in the
// editor's text, which may hold edits the presentation has not got.
TEST(ReadingAnchorTest, StaysOnTheWordsBeingReadThroughEditsAndReports) {
    struct Step {
        const char* name;
        std::function<void(QTextDocument&, ReadingAnchor&)> act;
        TextPlace expected;
    } steps[] = {
        {"first report", [](auto&, auto& a) { a.Follow(Reported(10, 3, 0)); }, {10, 3}},
        {"a paragraph typed above",
         [](auto& d, auto& a) {
             InsertAt(d, 0, 0, "New\n");
             a.TextEdited();
         },
         {11, 3}},
        {"the talent reads on, old numbering",
         [](auto&, auto& a) { a.Follow(Reported(11, 0, 0)); },
         {12, 0}},
        {"words typed in front of the reading line",
         [](auto& d, auto& a) {
             InsertAt(d, 12, 0, "Ah, ");
             a.TextEdited();
         },
         {12, 4}},
        {"the reading line moves within its paragraph, old numbering",
         [](auto&, auto& a) { a.Follow(Reported(11, 2, 0)); },
         {12, 6}},
        {"sent; the presentation has not loaded it yet",
         [](auto&, auto& a) {
             a.Sent();
             a.Follow(Reported(12, 0, 0));
         },
         {13, 0}},
        {"the presentation shows the edited text",
         [](auto&, auto& a) { a.Follow(Reported(13, 0, 1)); },
         {13, 0}},
        {"in step again: reports are taken as they are",
         [](auto&, auto& a) { a.Follow(Reported(5, 1, 1)); },
         {5, 1}},
        {"a report beyond the text",
         [](auto&, auto& a) { a.Follow(Reported(400, 99, 1)); },
         {20, 7}},  // the end of "Line 19"
    };
    QTextDocument document;
    FillLines(document);
    // Until a report comes the anchor has no place. The steps then trace the mapping: the
    // paragraph typed above moves report 11 to editor paragraph 12. "Ah, " is 4 characters, so
    // offset 2 becomes 6. After Sent, revision 0 reports still shift until a revision 1 report
    // arrives. From then on reports are taken as given. A report beyond the text lands at the end
    // of the last of the 21 paragraphs, offset 7.
    ReadingAnchor anchor(&document);
    EXPECT_EQ(anchor.Place(), std::nullopt);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(document, anchor);
        EXPECT_EQ(anchor.Place(), std::optional<TextPlace>(step.expected));
    }
    // A state without paragraph or offset leaves the anchor with no place.
    PresentationState nothing;
    anchor.Follow(nothing);
    EXPECT_EQ(anchor.Place(), std::nullopt);
}

}  // namespace
