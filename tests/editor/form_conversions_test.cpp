/*
 * Checks how the form dialog turns its controls into script settings and back, and how the rich
 * text becomes run records and back. The fixture holds one dialog and a reference to its rich text
 * control. SetPlainText and Format style ranges of that text, Save collects the records from
 * AddFormatStrings, and KeptOf takes a snapshot of each character's colour, bold and italic. The
 * tests check the defaults, the settings block, the controls keeping values their lists can't
 * show, exact record headers, selection and focus, round trips, and very long paragraphs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <tuple>

#include "editor/text/display_breaks.h"
#include "editor/text/rich_text_control.h"
#include "editor/window/form_dialog.h"
#include "script/run_records.h"
#include "script/script_settings.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What a script keeps of a character: the character, its colour, bold and italic.
using Kept = std::tuple<QChar, TColor, bool, bool>;

class FormConversionsTest : public testing::Test {
public:
    // Replaces the text and gives it all one plain style in `color`.
    void SetPlainText(const QString& text, TColor color = 0xFFFFFF) {
        m_text.SetText(text);
        // Gives the whole new text one style, so any later Format call starts from a single
        // uniform run.
        Format(0, text.size(), color);
    }

    void Format(int start, int length, TColor color, bool bold = false, bool italic = false,
                bool underline = false) {
        // Starts from the attributes of character 0, so face and size always stay those of the
        // first character. Only colour, bold, italic and underline come from the arguments, and
        // strike-out is always cleared.
        TIntFontParams params = m_text.CharAttributes(0);
        params.color = color;
        params.bold = bold;
        params.italic = italic;
        params.underline = underline;
        params.strikeOut = false;
        m_text.SetTextAttributes(start, length, params);
    }

    StringList Save() {
        StringList list;
        m_form.AddFormatStrings(list);
        return list;
    }

    // Walks UTF-16 units, so a surrogate pair gives two entries that must both keep the same
    // style.
    static std::vector<Kept> KeptOf(const TRichTextControl& control) {
        std::vector<Kept> kept;
        const QString text = control.Text();
        for (int i = 0; i < text.size(); ++i) {
            const TIntFontParams a = control.CharAttributes(i);
            kept.emplace_back(text[i], a.color, a.bold, a.italic);
        }
        return kept;
    }

    TFormDialog m_form;
    // Must stay declared after m_form, because members are built in declaration order and this
    // reference points into the dialog.
    TRichTextControl& m_text = *m_form.Controls().RichText;
};

TEST_F(FormConversionsTest, NewWindowReadsTheDefaultSettings) {
    // Every field is set to a value that is not a default, so each expectation below proves that
    // GetVars wrote that field from the fresh window's controls.
    m_form.ScriptSettings = {0x123456, 1, 2, 'x', true, true, true, 7, 8};
    m_form.EditorBackColor = 0x010203;
    m_form.GetVars();
    const TScriptSettings& s = m_form.ScriptSettings;
    EXPECT_EQ(std::tie(s.BackColor, s.FontColor, s.FontSize, s.SpeedKey),
              std::make_tuple(0, 0xFFFFFF, 46, '5'));
    EXPECT_EQ(std::tie(s.Centered, s.FlipHorizontal, s.FlipVertical),
              std::make_tuple(false, false, false));
    EXPECT_EQ(std::tie(s.LeftMargin, s.RightMargin), std::make_tuple(0, 0));
    EXPECT_EQ(m_form.EditorBackColor, 0x505050);
}

TEST_F(FormConversionsTest, FillVarsWritesTheControlsAsTheSettingsBlock) {
    m_form.Controls().CmbBackColor->setCurrentIndex(4);
    m_form.Controls().CmbFontColor->setCurrentIndex(11);
    m_form.Controls().CmbFontSize->setCurrentIndex(3);
    m_form.Controls().CmbSpeed->setCurrentIndex(3);
    m_form.Controls().ChkCenter->setChecked(true);
    m_form.Controls().ChkHorizontal->setChecked(true);
    m_form.Controls().EdtL->setValue(40);
    // Nine strings in a fixed order: back colour, font colour, size, speed, the three flags as "1"
    // or "0", left margin, right margin. Colours are decimal, for example "8388608" is 0x800000.
    EXPECT_THAT(m_form.FillVars(),
                ElementsAre("8388608", "65535", "64", "3", "1", "1", "0", "40", "0"));
    // Picking a back colour also sets the editor's own background.
    EXPECT_EQ(m_form.EditorBackColor, 0xFFCC66);
}

TEST_F(FormConversionsTest, SetVarsShowsWhatItCanAndKeepsTheRest) {
    struct Case {
        const char* name;
        TScriptSettings loaded;
        TScriptSettings readBack;
    } cases[] = {
        // Before each case: back colour Red, font colour Lime, size Huge, speed 3.
        {"font size outside the table", {255, 0x00FF00, 50, '3'}, {255, 0x00FF00, 72, '3'}},
        {"editor-only back colour", {0x505050, 0x00FF00, 72, '3'}, {255, 0x00FF00, 72, '3'}},
        {"speed key below 0", {255, 0x00FF00, 72, '/'}, {255, 0x00FF00, 72, '/'}},
        {"speed key a letter", {255, 0x00FF00, 72, 'A'}, {255, 0x00FF00, 72, '3'}},
        {"all in the tables",
         {0x800000, 0x00FFFF, 16, '9', true, false, true, 500, 12},
         {0x800000, 0x00FFFF, 16, '9', true, false, true, 500, 12}},
    };
    // Each case starts from the same choices, so readBack shows whether SetVars changed a list or
    // left the earlier choice. A size of 50 reads back as the preset 72, the editor-only colour
    // reads back as Red, and 'A' reads back as '3'.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_form.Controls().CmbBackColor->setCurrentIndex(9);
        m_form.Controls().CmbFontColor->setCurrentIndex(10);
        m_form.Controls().CmbFontSize->setCurrentIndex(4);
        m_form.Controls().CmbSpeed->setCurrentIndex(3);
        // The spies are attached after the preset, so only changes made by SetVars are counted.
        QSignalSpy backChanges(m_form.Controls().CmbBackColor, &QComboBox::currentIndexChanged);
        QSignalSpy speedChanges(m_form.Controls().CmbSpeed, &QComboBox::currentIndexChanged);
        m_form.ScriptSettings = c.loaded;
        m_form.SetVars();
        EXPECT_EQ(backChanges.size(), 0);  // filling the controls runs no handler
        EXPECT_EQ(speedChanges.size(), 0);

        // The settings are emptied, so every value read back comes from the controls alone.
        m_form.ScriptSettings = {};
        m_form.GetVars();
        const TScriptSettings& s = m_form.ScriptSettings;
        const TScriptSettings& e = c.readBack;
        EXPECT_EQ(std::tie(s.BackColor, s.FontColor, s.FontSize, s.SpeedKey),
                  std::tie(e.BackColor, e.FontColor, e.FontSize, e.SpeedKey));
        EXPECT_EQ(
            std::tie(s.Centered, s.FlipHorizontal, s.FlipVertical, s.LeftMargin, s.RightMargin),
            std::tie(e.Centered, e.FlipHorizontal, e.FlipVertical, e.LeftMargin, e.RightMargin));
    }
    // A speed key below '0' leaves the speed list with no choice at all (index -1). That is how
    // the '/' case above read back as '/' and not as '3'.
    m_form.ScriptSettings.SpeedKey = '/';
    m_form.SetVars();
    EXPECT_EQ(m_form.Controls().CmbSpeed->currentIndex(), -1);
}

// Each header holds the colour as eight hex digits and then 'B' for bold or a blank. A line break
// inside a run splits it over list lines, and a run that ends with a break puts its end marker on
// a line of its own. Underline is not kept, so it still splits runs but gives equal headers. Empty
// text gives no records.
TEST_F(FormConversionsTest, WritesOneRecordPerStretchWithExactHeaders) {
    struct Case {
        const char* name;
        void (*format)(FormConversionsTest&);
        std::vector<std::string> lines;
    } cases[] = {
        {"Hello World, World bold",
         [](FormConversionsTest& t) {
             t.SetPlainText("Hello World");
             t.Format(6, 5, 0xFFFFFF, true);
             t.m_text.SetSelStart(6);  // the caret's typing attributes are those of "Hello "
         },
         {"[@$00FFFFFF  !]Hello [!SECTIONEND@]", "[@$00FFFFFFB !]World[!SECTIONEND@]"}},
        {"one style over several lines",
         [](FormConversionsTest& t) { t.SetPlainText("one\n\ntwo", 0x0000FF); },
         {"[@$000000FF  !]one", "", "two[!SECTIONEND@]"}},
        {"stretches differing only in underline",
         [](FormConversionsTest& t) {
             t.SetPlainText("plainlined", 0x00FF00);
             t.Format(5, 5, 0x00FF00, false, false, true);
         },
         {"[@$0000FF00  !]plain[!SECTIONEND@]", "[@$0000FF00  !]lined[!SECTIONEND@]"}},
        {"colour and bold over two lines",
         [](FormConversionsTest& t) {
             t.SetPlainText("Ladies and gentlemen,\nwelcome!", 0x00FFFF);
             t.Format(22, 8, 0x0000FF, true);
         },
         {"[@$0000FFFF  !]Ladies and gentlemen,", "[!SECTIONEND@]",
          "[@$000000FFB !]welcome![!SECTIONEND@]"}},
        {"empty text", [](FormConversionsTest& t) { t.SetPlainText(""); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetPlainText replaces the text, so each case starts from its own text.
        c.format(*this);
        EXPECT_EQ(Save(), c.lines);
    }
}

TEST_F(FormConversionsTest, SavingKeepsTheSelectionAndLeavesTheFocusInTheText) {
    // The window is shown so that focus changes are real.
    m_form.show();
    SetPlainText("one two three");
    Format(4, 3, 0x0000FF, false, true);
    m_text.SetSelStart(2);
    m_text.SetSelLength(7);
    m_form.Controls().BtnSave->setFocus();
    ASSERT_EQ(m_form.focusWidget(), m_form.Controls().BtnSave);

    // Three records for "one ", the italic "two" and " three". Saving must restore the selection
    // and leave the focus in the text.
    EXPECT_EQ(Save().size(), 3u);
    EXPECT_EQ(m_text.SelStart(), 2);
    EXPECT_EQ(m_text.SelLength(), 7);
    EXPECT_EQ(m_form.focusWidget(), m_form.Controls().MmoText);
}

TEST_F(FormConversionsTest, SaveThenLoadKeepsTextColoursAndStylesOnTheSameCharacters) {
    // Umlauts, an emoji made of a surrogate pair and CJK characters, so the offsets below count
    // UTF-16 units.
    SetPlainText(QString::fromUtf8("Grüße,\nliebe Gäste!\n\n😀 日本語 and more\nend"));
    Format(3, 9, 0x0000FF, true);          // "ße,\nliebe": a run across a line break
    Format(13, 7, 0x00FF00, false, true);  // "Gäste!\n" ending with the break
    Format(21, 5, 0xFF00FF, true, true);   // "😀 日本", a surrogate pair first
    Format(36, 4, 0x808080);               // the last line's break and "end"
    const std::vector<Kept> before = KeptOf(m_text);
    StringList list = Save();

    // A separate dialog, so nothing left in the first one can help the load.
    TFormDialog loaded;
    loaded.StringListToText(list);
    EXPECT_EQ(loaded.Controls().RichText->Text(), m_text.Text());
    EXPECT_EQ(KeptOf(*loaded.Controls().RichText), before);
}

TEST_F(FormConversionsTest, LoadingGivesEveryRunTheFaceAndSizeOfTheFirstCharacter) {
    SetPlainText("abcdef");
    // The last three characters get a size nine points larger and underline, and neither of these
    // is kept in a record.
    TIntFontParams odd = m_text.CharAttributes(3);
    odd.size += 9;
    odd.underline = true;
    m_text.SetTextAttributes(3, 3, odd);
    StringList list = Save();
    // Cleared first, so the checked text comes only from the load.
    m_text.Clear();
    m_form.StringListToText(list);

    const TIntFontParams first = m_text.CharAttributes(0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TIntFontParams a = m_text.CharAttributes(i);
        EXPECT_EQ(std::tie(a.face, a.size), std::tie(first.face, first.size));
        EXPECT_FALSE(a.underline);
    }
    // Preset to -1, so a length that GetStyleRange never wrote can't pass as 6.
    int start = -1;
    int length = -1;
    m_text.GetStyleRange(0, start, length);
    EXPECT_EQ(length, 6);
}

// Paragraphs far longer than the text control shows in one piece, words and letters without a
// blank, in runs that begin and end anywhere, save as the very records they were loaded from;
// also when the script is large enough to go in in several steps.
TEST_F(FormConversionsTest, HugeParagraphsSaveAsTheyWereLoaded) {
    // At scale 60 the script is big enough to load in several steps, as the comment above says.
    for (const std::size_t scale : {1u, 60u}) {
        SCOPED_TRACE(scale);
        std::string words;
        while (words.size() < 5 * scale * kLongestDisplayParagraph) words += "Grüße an alle ";
        // The cut falls just after the first blank past 3001 * scale characters, so the first run
        // ends in the middle of a paragraph at a word boundary.
        const std::size_t cut = words.find(' ', 3001 * scale) + 1;
        // A word with no blank, longer than the control shows in one piece; the 10-letter split
        // makes a run end inside it.
        const std::string letters(3 * scale * kLongestDisplayParagraph + 7, 'x');
        StringList records;
        AppendRunRecord(records, {0xFFFFFF, false, false}, "Title\r\n" + words.substr(0, cut));
        AppendRunRecord(records, {0x0000FF, true, false},
                        words.substr(cut) + letters.substr(0, 10));
        AppendRunRecord(records, {0x00FF00, false, true}, letters.substr(10) + "\r\n\r\nEnd");
        AppendRunRecord(records, {0xFFFFFF, true, true}, "\r\n" + words);

        // The load gets a copy, so `records` stays the expected result whatever StringListToText
        // does to its argument.
        StringList loaded = records;
        m_form.StringListToText(loaded);
        EXPECT_EQ(Save(), records);
    }
}

}  // namespace
