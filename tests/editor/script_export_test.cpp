/*
 * Tests script export: MarkdownOf() for styled runs, InkColor() for printing on white, and the
 * Save As menu's PDF, plain text and Markdown entries. The menu entries are driven through an
 * editor harness whose prompts return a path queued by the test, and errors are collected by a
 * recorder. The PDF tests read back the file's text with the document reader and render its first
 * page with Poppler to check headings, page numbers and colours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

#include "documents/document_reader.h"
#include "editor/text/script_export.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::HasSubstr;

constexpr TColor kWhite = 0xFFFFFF;
// TColor keeps red in its low byte, so 0x0000FF is red.
constexpr TColor kRed = 0x0000FF;

TPastedRun Styled(const char* text, TColor color = kWhite, bool bold = false, bool italic = false) {
    return {QString::fromUtf8(text), color, bold, italic};
}

// Emphasis wraps only the non-blank characters of a run and is closed at each line end. A line
// starting with a bracketed marker becomes a "## " heading, and Markdown's own characters are
// escaped.
TEST(ScriptExport, MarkdownKeepsEmphasisAndMakesMarkersHeadings) {
    struct Case {
        const char* name;
        std::vector<TPastedRun> runs;
        const char* markdown;
    } cases[] = {
        {"plain", {Styled("Hello")}, "Hello\n"},
        {"bold and italic",
         {Styled("Say "), Styled("hi", kRed, true), Styled(" "), Styled("now", kWhite, false, true),
          Styled(" "), Styled("all", kWhite, true, true)},
         "Say **hi** *now* ***all***\n"},
        {"blanks stay outside the emphasis",
         {Styled("a"), Styled(" b ", kWhite, true), Styled("c")},
         "a **b** c\n"},
        {"emphasis ends at each line", {Styled("one\ntwo", kWhite, true)}, "**one**\n**two**\n"},
        {"marker lines are headings",
         {Styled("[A1] Weather\nSunny")},
         "## \\[A1\\] Weather\nSunny\n"},
        {"Markdown's characters are escaped", {Styled("2*3 = 6_a #1")}, "2\\*3 = 6\\_a \\#1\n"},
        {"empty lines stay", {Styled("a\n\nb")}, "a\n\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkdownOf(c.runs).toStdString(), c.markdown);
    }
}

// Black and navy are returned unchanged, while each light colour comes back as a different, darker
// ink with a smaller sum of its three channels.
TEST(ScriptExport, InkColoursReadOnWhite) {
    EXPECT_EQ(InkColor(0x800000), 0x800000);  // navy reads on white as it is
    EXPECT_EQ(InkColor(0x000000), 0x000000);
    for (const TColor color :
         {kWhite, TColor(0x00FFFF), TColor(0x00FF00), TColor(0xC0C0C0), kRed}) {
        SCOPED_TRACE(color);
        const TColor ink = InkColor(color);
        EXPECT_NE(ink, color);
        EXPECT_LT(RedOf(ink) + GreenOf(ink) + BlueOf(ink),
                  RedOf(color) + GreenOf(color) + BlueOf(color));
    }
}

class ExportTest : public ::testing::Test {
protected:
    // A script of two stories, each opened by a marker, long enough for two pages.
    void WriteScript(TEditorHarness& editor) {
        editor.text().Clear();
        QString text = "[A] Weather\n";
        // "[A] Weather" plus 80 lines and the "[B]" story make the two pages that the page-number
        // checks expect.
        for (int i = 0; i < 80; ++i) text += QStringLiteral("Sunny line %1\n").arg(i);
        text += "[B] Sport\nAll about the match";
        editor.text().SetText(text);
    }
    QString Export(TEditorHarness& editor, const char* entry, const QString& name) {
        const QString path = FilePathIn(m_folder, name);
        // The path is queued before the entry is triggered, because the export asks the prompts
        // for its file. The path is returned whether or not a file was written.
        editor.prompts->exportChoices.push_back(path);
        for (QAction* action : editor.form().Controls().BtnSaveAs->actions()) {
            if (action->text() == entry) action->trigger();
        }
        return path;
    }
    void SetInkFriendly(TEditorHarness& editor, bool on) {
        // Every checkable action in the Save As menu is set to the same state.
        for (QAction* action : editor.form().Controls().BtnSaveAs->actions()) {
            if (action->isCheckable()) action->setChecked(on);
        }
    }

    TemporaryFolder m_folder;
    TErrorRecorder m_errors;
};

QImage FirstPage(const QString& pdf) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    if (!document) return {};
    // A 30 dpi render is enough to read the colours. If the file fails to load, an empty image is
    // returned.
    return document->page(0)->renderToImage(30, 30);
}

// The corner's colour (the page) and the extremes of the text's.
struct PageColours {
    QRgb corner;
    int darkest;
    int brightest;
};
PageColours ColoursOf(const QImage& page) {
    // The pixel at (1, 1) stands for the page colour. darkest starts at 255 and brightest at 0, so
    // the first pixel sets both.
    PageColours colours{page.pixel(1, 1), 255, 0};
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const int grey = qGray(page.pixel(x, y));
            colours.darkest = std::min(colours.darkest, grey);
            colours.brightest = std::max(colours.brightest, grey);
        }
    }
    return colours;
}

TEST_F(ExportTest, PdfHasMarkersAsHeadingsAndPageNumbers) {
    TEditorHarness editor;
    WriteScript(editor);

    const QString pdf = Export(editor, "Export as PDF...", "talk.pdf");

    EXPECT_THAT(editor.prompts->exportFilters, testing::ElementsAre("PDF (*.pdf)"));
    QString text;
    for (const DocumentRun& run : ReadDocument(pdf)) text += run.text;
    EXPECT_THAT(text.toStdString(), HasSubstr("[A] Weather"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Sunny line 79"));
    EXPECT_THAT(text.toStdString(), HasSubstr("[B] Sport"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Page 1 of 2"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Page 2 of 2"));
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

// White text on black: as on stage the page is black with white letters; ink-friendly it is
// white paper with dark letters.
TEST_F(ExportTest, PdfColoursAsOnStageOrInkFriendly) {
    TEditorHarness editor;
    WriteScript(editor);
    editor.form().Controls().CmbBackColor->setCurrentIndex(0);

    // The same script is exported twice, once with the option off and once with it on, so the two
    // pages differ only in that option.
    SetInkFriendly(editor, false);
    const PageColours stage = ColoursOf(FirstPage(Export(editor, "Export as PDF...", "stage.pdf")));
    SetInkFriendly(editor, true);
    const PageColours ink = ColoursOf(FirstPage(Export(editor, "Export as PDF...", "ink.pdf")));

    EXPECT_EQ(qGray(stage.corner), 0);
    EXPECT_GT(stage.brightest, 200);
    EXPECT_EQ(qGray(ink.corner), 255);
    EXPECT_LT(ink.darkest, 100);
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

TEST_F(ExportTest, PlainTextAndMarkdownFiles) {
    TEditorHarness editor;
    editor.text().Clear();
    // "[A] Weather" and its break take positions 0–11, "Say " takes 12–15 and "hi" takes 16–17, so
    // only "hi" is bold red.
    editor.text().SetText("[A] Weather\nSay hi",
                          {{0, 12, {}}, {12, 4, {}}, {16, 2, {"", 0, kRed, true, false}}});

    const QString text = Export(editor, "Export as plain text...", "talk.txt");
    const QString markdown = Export(editor, "Export as Markdown...", "talk.md");

    // The plain text is written without a final break, while the Markdown file ends with one and
    // turns the marker line into an escaped heading.
    EXPECT_EQ(ReadFileBytes(text.toStdString()), "[A] Weather\nSay hi");
    EXPECT_EQ(ReadFileBytes(markdown.toStdString()), "## \\[A\\] Weather\nSay **hi**\n");
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

}  // namespace
