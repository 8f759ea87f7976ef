#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "tests/editor/editor_test_support.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kLime = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kAqua = 0xFFFF00;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kPasted = 0x123456;  // none of the 16 list colours

struct TRun {
    int start;
    int length;
    TColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Puts `text` in the control and formats it run by run, in the face and size it had.
void SetFormattedText(TRichTextControl& control, const QString& text,
                      std::initializer_list<TRun> runs) {
    control.SetText(text);
    for (const TRun& run : runs) {
        TIntFontParams params = control.CharAttributes(run.start);
        params.color = run.color;
        params.bold = run.bold;
        params.italic = run.italic;
        params.underline = run.underline;
        control.SetTextAttributes(run.start, run.length, params);
    }
}

void Select(TRichTextControl& control, int start, int length) {
    control.SetSelStart(start);
    control.SetSelLength(length);
}

TEST(Toolbar, BoldOnAMultiColourSelectionGivesItTheWholeToolbar) {
    TEditorHarness editor;
    SetFormattedText(editor.text(), "red lime pasted",
                     {{0, 3, kRed, false, false, true}, {4, 4, kLime, true}, {9, 6, kPasted}});
    const auto before = CharacterAttributes(editor.text());
    Select(editor.text(), 2, 9);
    editor.form().Controls().CmbTextColor->setCurrentIndex(12);
    editor.form().Controls().BtnItalic->setChecked(true);

    editor.form().Controls().BtnBold->click();

    const auto after = CharacterAttributes(editor.text());
    ASSERT_EQ(after.size(), before.size());
    for (int position = 0; position < static_cast<int>(after.size()); ++position) {
        SCOPED_TRACE(position);
        if (position < 2 || position >= 11) {
            EXPECT_EQ(after[position], before[position]);
            continue;
        }
        EXPECT_EQ(after[position].color, kBlue);
        EXPECT_TRUE(after[position].bold);
        EXPECT_TRUE(after[position].italic);
        EXPECT_FALSE(after[position].underline);
        EXPECT_EQ(after[position].face, before[2].face);
        EXPECT_EQ(after[position].size, before[2].size);
    }
    EXPECT_EQ(editor.text().SelStart(), 2);
    EXPECT_EQ(editor.text().SelLength(), 9);
}

TEST(Toolbar, BoldAtTheCaretChangesNoCharacterButTypedTextGetsIt) {
    TEditorHarness editor;
    SetFormattedText(editor.text(), "abc", {{0, 3, kWhite}});
    Select(editor.text(), 3, 0);
    editor.form().Controls().CmbTextColor->setCurrentIndex(14);
    const auto before = CharacterAttributes(editor.text());

    editor.form().Controls().BtnBold->click();
    EXPECT_EQ(CharacterAttributes(editor.text()), before);

    editor.Type("d");
    const auto after = CharacterAttributes(editor.text());
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::vector(after.begin(), after.begin() + 3), before);
    EXPECT_EQ(after[3].color, kAqua);
    EXPECT_TRUE(after[3].bold);
    EXPECT_FALSE(after[3].italic);
}

// Arrow keys move the caret through three runs; the toolbar shows each run without changing
// the text, and a colour outside the 16 leaves the list at its last item.
TEST(Toolbar, FollowsTheCaretWithoutChangingTheText) {
    TEditorHarness editor;
    SetFormattedText(editor.text(), "aaabbbccc",
                     {{0, 3, kWhite}, {3, 3, kLime, true, true}, {6, 3, kPasted, false, true}});
    const auto before = CharacterAttributes(editor.text());
    editor.form().Controls().CmbTextColor->setCurrentIndex(3);
    Select(editor.text(), 0, 0);
    struct Case {
        const char* run;
        int rightArrows;
        bool bold;
        bool italic;
        int listItem;
    } cases[] = {{"white", 1, false, false, 15},
                 {"lime, bold, italic", 3, true, true, 10},
                 {"pasted colour, italic", 3, false, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        for (int i = 0; i < c.rightArrows; ++i)
            QTest::keyClick(editor.form().Controls().MmoText, Qt::Key_Right);
        EXPECT_EQ(editor.form().Controls().BtnBold->isChecked(), c.bold);
        EXPECT_EQ(editor.form().Controls().BtnItalic->isChecked(), c.italic);
        EXPECT_EQ(editor.form().Controls().CmbTextColor->currentIndex(), c.listItem);
    }
    EXPECT_EQ(CharacterAttributes(editor.text()), before);

    // The next use of the toolbar gives the pasted run the list's colour.
    Select(editor.text(), 6, 3);
    editor.form().Controls().BtnBold->click();
    EXPECT_EQ(editor.text().CharAttributes(7).color, kLime);
}

// Closing the text colour list, with or without a choice, applies the whole toolbar to the
// selection again: what the toolbar shows is what the selection gets.
TEST(Toolbar, ClosingTheTextColourListAppliesTheToolbar) {
    TEditorHarness editor;
    SetFormattedText(editor.text(), "abc", {{0, 3, kWhite}});
    Select(editor.text(), 0, 3);
    // Shown on the toolbar but not yet applied: no click, no choice in the list.
    editor.form().Controls().CmbTextColor->setCurrentIndex(9);
    editor.form().Controls().BtnBold->setChecked(true);
    ASSERT_EQ(editor.text().CharAttributes(1).color, kWhite);

    QComboBox* list = editor.form().Controls().CmbTextColor;
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }, 30000));
    QTest::keyClick(list->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }, 30000));

    for (const TIntFontParams& params : CharacterAttributes(editor.text())) {
        EXPECT_EQ(params.color, kRed);
        EXPECT_TRUE(params.bold);
        EXPECT_FALSE(params.italic);
    }
    EXPECT_EQ(list->currentIndex(), 9);
}

TEST(ColorPreview, RecoloursTheWholeTextAndKeepsTheSelection) {
    TEditorHarness editor;
    SetFormattedText(
        editor.text(), "one two three",
        {{0, 3, kRed, true}, {4, 3, kLime, false, true}, {8, 5, kBlue, true, true, true}});
    const TIntFontParams atSelection = editor.text().CharAttributes(5);
    Select(editor.text(), 5, 6);

    // White to Aqua, chosen with the keyboard as a user would.
    QTest::keyClick(editor.form().Controls().CmbFontColor, Qt::Key_Up);

    ASSERT_EQ(editor.form().Controls().CmbFontColor->currentIndex(), 14);
    for (const TIntFontParams& params : CharacterAttributes(editor.text())) {
        EXPECT_EQ(params.color, kAqua);
        EXPECT_FALSE(params.bold || params.italic || params.underline);
        EXPECT_EQ(params.face, atSelection.face);
        EXPECT_EQ(params.size, atSelection.size);
    }
    EXPECT_EQ(editor.text().SelStart(), 5);
    EXPECT_EQ(editor.text().SelLength(), 6);
    EXPECT_FALSE(editor.form().TextModified);
}

// On an empty text only the background and what typed text gets change.
TEST(ColorPreview, ShowsTheEditorBackgroundForTheBackColour) {
    struct Case {
        int backColorItem;
        QColor background;
    } cases[] = {{0, QColor(80, 80, 80)}, {4, QColor(102, 204, 255)}, {9, QColor(255, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backColorItem);
        TEditorHarness editor;
        editor.text().Clear();
        editor.form().Controls().CmbBackColor->setCurrentIndex(c.backColorItem);
        editor.form().Controls().CmbFontColor->setCurrentIndex(11);

        editor.form().ColorChanged();

        QWidget* viewport = editor.form().Controls().MmoText->viewport();
        const QImage picture = viewport->grab().toImage();
        EXPECT_EQ(picture.pixelColor(picture.width() - 4, picture.height() - 4).rgb(),
                  c.background.rgb());
        EXPECT_EQ(editor.form().EditorBackColor,
                  c.background.red() | c.background.green() << 8 | c.background.blue() << 16);
        EXPECT_EQ(editor.text().Text(), "");
        editor.Type("y");
        EXPECT_EQ(editor.text().CharAttributes(0).color, 0x00FFFF);
    }
}

}  // namespace
