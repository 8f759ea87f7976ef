// Text pasted from a web page or word processor comes in as a script can hold it: text, colour,
// bold and italic, readable in the presentation's colours.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <ostream>

#include "editor/text/pasted_text.h"
#include "script/script_file.h"
#include "tests/editor/editor_test_support.h"

// Names a run in a failure message.
void PrintTo(const TPastedRun& run, std::ostream* out) {
    *out << '"' << run.text.toStdString() << "\" colour " << std::hex << run.color << std::dec
         << (run.bold ? " bold" : "") << (run.italic ? " italic" : "");
}

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Colours keep red in the low byte: the HTML colour #ff0000 comes out as kRed, and rgb(33,37,41)
// below comes out as 0x292521.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
// Indices into the editor's colour combo boxes, each paired with the colour constant above that
// the expected runs use.
constexpr int kBlackItem = 0;
constexpr int kRedItem = 9;
constexpr int kYellowItem = 11;
constexpr int kWhiteItem = 15;

// The clipboard as a browser or word processor fills it.
void CopyToClipboard(const QString& html, const QString& plain) {
    // The clipboard takes ownership of the QMimeData, so it is not deleted here; a new one is
    // needed for each call.
    auto* data = new QMimeData;
    data->setHtml(html);
    // Both formats are filled: a plain paste takes the HTML, so a placeholder plain text such as
    // "plain" never appears, while Ctrl+Shift+V takes only the plain text.
    data->setText(plain);
    QApplication::clipboard()->setMimeData(data);
}

// The editor's text as the runs a save writes.
std::vector<TPastedRun> RunsIn(const TRichTextControl& control) {
    // Each style stretch becomes one run, its text cut from the whole text by start and length, so
    // adjacent runs always differ in colour, bold or italic.
    std::vector<TPastedRun> runs;
    const QString text = control.Text();
    for (const TStyleStretch& stretch : control.StyleStretches()) {
        runs.push_back({text.mid(stretch.start, stretch.length), stretch.params.color,
                        stretch.params.bold, stretch.params.italic});
    }
    return runs;
}

class PasteTest : public ::testing::Test {
protected:
    // An empty text in the face and size the editor gives typed text.
    static TIntFontParams PrepareEmptyText(TEditorHarness& editor, int backItem, int fontItem) {
        // The back and font colours are chosen before Clear, and the typed face and size are then
        // read at position 0 of the empty text.
        editor.form().Controls().CmbBackColor->setCurrentIndex(backItem);
        editor.form().Controls().CmbFontColor->setCurrentIndex(fontItem);
        editor.text().Clear();
        return editor.text().GetTextAttributes(0);
    }
    // Every character in the face and size it was typed in, without underline or strike-out.
    static void ExpectOnlyScriptAttributes(const TRichTextControl& control,
                                           const TIntFontParams& typed) {
        // Colour, bold and italic are not checked here; RunsIn compares them against the expected
        // runs.
        for (const TIntFontParams& params : CharacterAttributes(control)) {
            EXPECT_EQ(params.face, typed.face);
            EXPECT_EQ(params.size, typed.size);
            EXPECT_FALSE(params.underline);
            EXPECT_FALSE(params.strikeOut);
        }
    }
    std::string SavedScript(TEditorHarness& editor) const {
        // The queued answer stands in for the Save As file dialog, so the click writes pasted.tpt
        // into the temporary folder.
        editor.prompts->saveChoices = {FilePathIn(m_folder, "pasted.tpt")};
        editor.form().Controls().BtnSaveAs->click();
        return ReadFileBytes(m_folder.File("pasted.tpt"));
    }

    TemporaryFolder m_folder;
    // Collects error messages raised while the test runs; the save test expects none.
    TErrorRecorder m_errors;
};

TEST_F(PasteTest, PastedRichTextKeepsTextColourBoldAndItalicOnly) {
    struct Case {
        const char* name;
        int backItem;
        int fontItem;
        const char* html;
        // TPastedRun fields in order: text, colour, bold, italic, the last two false when left
        // out.
        std::vector<TPastedRun> runs;
    } cases[] = {
        {"word processor: no colours, sizes, faces, underline",
         kBlackItem,
         kYellowItem,
         "<p><span style='font-family:Times New Roman; font-size:30pt'>Big</span> <u>under</u> "
         "<b>bold</b></p><p style='background:#ffff00'><i>second</i> <s>line</s></p>",
         {{"Big under ", kYellow},
          {"bold\n", kYellow, true},
          {"second", kYellow, false, true},
          {" line", kYellow}}},
        {"web page: colours, black text, a list, a table, an image",
         kBlackItem,
         kYellowItem,
         "<p style='font-size:8pt'><span style='color:#ff0000; text-decoration:underline'>Red"
         "</span> on <span style='color:#000000; background-color:#ffffff'>black</span>"
         "<img src='data:,x'></p><ul><li><span style='color:rgb(33,37,41)'>item</span></li>"
         "</ul><table border='1'><tr><td>cell</td><td><em>two</em></td></tr></table>",
         {{"Red", kRed},
          {" on black\n\u2022 item\ncell\n", kYellow},
          {"two", kYellow, false, true}}},
        {"white text on a white background",
         kWhiteItem,
         kBlackItem,
         "<span style='color:#ffffff'>white</span> <span style='color:#ff0000'>red</span>",
         {{"white ", kBlack}, {"red", kRed}}},
    };
    // Each case gets a fresh editor, so no text, colour or undo history carries over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        const TIntFontParams typed = PrepareEmptyText(editor, c.backItem, c.fontItem);
        // In the first case face, size, underline and strike-out are dropped and the paragraph
        // background is ignored, so "Big", " ", "under" and " " merge into one yellow run; the
        // paragraph break ends up in the bold run.
        CopyToClipboard(c.html, "plain");

        // In the second case the red span keeps its colour, while black and rgb(33,37,41) on the
        // black background fall back to the font colour; the list item gains a bullet, table cells
        // go on their own lines and the image leaves no text.
        editor.form().Controls().MmoText->paste();

        EXPECT_THAT(RunsIn(editor.text()), ElementsAreArray(c.runs));
        ExpectOnlyScriptAttributes(editor.text(), typed);
        EXPECT_TRUE(editor.form().TextModified);
        // Ctrl+Z takes the whole paste back at once.
        editor.form().Controls().MmoText->undo();
        EXPECT_EQ(editor.text().Text(), "");
    }
}

// Runs without a colour of their own were saved as 00000000: black, invisible on stage.
TEST_F(PasteTest, PastedTextWithoutColoursIsSavedInTheFontColour) {
    TEditorHarness editor;
    PrepareEmptyText(editor, kBlackItem, kWhiteItem);
    CopyToClipboard("<h1>Welcome</h1><p>to the <b>show</b></p>", "Welcome to the show");

    editor.form().Controls().MmoText->paste();

    const std::string saved = SavedScript(editor);
    EXPECT_THAT(m_errors.messages, IsEmpty());
    // Runs with no colour of their own must be saved in the white font colour, not as 00000000.
    EXPECT_THAT(saved, Not(HasSubstr("[@$00000000")));
    EXPECT_THAT(saved, HasSubstr("[@$00FFFFFFB !]Welcome\r\n"));
    EXPECT_THAT(saved, HasSubstr("[@$00FFFFFF  !]to the [!SECTIONEND@]\r\n"
                                 "[@$00FFFFFFB !]show[!SECTIONEND@]\r\n"));
}

// What the user coloured in the editor keeps its colour when copied or moved there, even black
// on black; only faces and sizes follow the place it goes to.
TEST_F(PasteTest, TextCopiedInTheEditorKeepsItsColours) {
    TEditorHarness editor;
    PrepareEmptyText(editor, kBlackItem, kWhiteItem);
    editor.Type("dark and red");
    // In "dark and red", characters 0-3 are "dark" and 9-11 are "red"; these are set to black and
    // to bold red.
    TIntFontParams params = editor.text().CharAttributes(0);
    params.color = kBlack;
    editor.text().SetTextAttributes(0, 4, params);
    params.color = kRed;
    params.bold = true;
    editor.text().SetTextAttributes(9, 3, params);
    editor.text().SelectAll();
    editor.form().Controls().MmoText->copy();
    const std::vector<TPastedRun> copied = RunsIn(editor.text());

    // The caret goes to the end, so the paste appends; the last copied run, bold red, differs from
    // the first, black, so the two copies stay separate runs.
    editor.text().SetSelStart(editor.text().TextLength());
    editor.form().Controls().MmoText->paste();

    std::vector<TPastedRun> twice = copied;
    twice.insert(twice.end(), copied.begin(), copied.end());
    EXPECT_THAT(RunsIn(editor.text()), ElementsAreArray(twice));
}

// Ctrl+Shift+V: the plain text, in the colour, Bold and Italic the toolbar shows.
TEST_F(PasteTest, CtrlShiftVPastesPlainTextInTheToolbarsFormat) {
    TEditorHarness editor;
    const TIntFontParams typed = PrepareEmptyText(editor, kBlackItem, kWhiteItem);
    editor.Type("Say ");
    CopyToClipboard("<b style='color:#00ff00; font-size:40pt'><u>Green</u></b>", "Plain\r\nline");
    // CmbTextColor is the toolbar's colour for new text, separate from the font colour set in
    // PrepareEmptyText.
    editor.form().Controls().CmbTextColor->setCurrentIndex(kRedItem);
    editor.form().Controls().BtnItalic->setChecked(true);

    QTest::keyClick(editor.form().Controls().MmoText, Qt::Key_V,
                    Qt::ControlModifier | Qt::ShiftModifier);

    // The clipboard's green, bold, underline and 40pt are ignored; "\r\n" becomes "\n", and the
    // run takes the toolbar's red and italic without bold.
    EXPECT_THAT(RunsIn(editor.text()), ElementsAreArray(std::vector<TPastedRun>{
                                           {"Say ", kWhite}, {"Plain\nline", kRed, false, true}}));
    ExpectOnlyScriptAttributes(editor.text(), typed);
    EXPECT_TRUE(editor.form().TextModified);
}

TEST(PastedText, ColoursTheEyeCannotTellFromTheBackgroundAreUnreadable) {
    struct Case {
        TColor color;
        TColor background;
        bool readable;
    } cases[] = {
        {0x000000, 0x000000, false}, {0x292521, 0x000000, false}, {0x800000, 0x000000, false},
        {0x333333, 0x000000, true},  {0x0000FF, 0x000000, true},  {0xFFFFFF, 0x000000, true},
        {0xFFFFFF, 0xFFFFFF, false}, {0x00FFFF, 0xFFFFFF, false}, {0x000000, 0xFFFFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " on " << c.background);
        EXPECT_EQ(IsReadableOn(c.color, c.background), c.readable);
    }
}

}  // namespace
