#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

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
    // The runs' formatting was the user's work: losing it is a change to save.
    EXPECT_TRUE(editor.form().TextModified);
}

// One Undo brings back every run's colour, bold and italic, whether pressed while the list
// still has the focus or in the text; Redo shows the preview again.
TEST(ColorPreview, OneUndoBringsTheFormattingBack) {
    const std::pair<const char*, bool> places[] = {{"in the list", false}, {"in the text", true}};
    for (const auto& [name, inText] : places) {
        SCOPED_TRACE(name);
        TEditorHarness editor;
        editor.Activate();
        SetFormattedText(
            editor.text(), "one two three",
            {{0, 3, kRed, true}, {4, 3, kLime, false, true}, {8, 5, kBlue, true, true}});
        Select(editor.text(), 5, 6);
        const auto formatted = CharacterAttributes(editor.text());
        QComboBox* list = editor.form().Controls().CmbFontColor;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        const auto previewed = CharacterAttributes(editor.text());
        ASSERT_NE(previewed, formatted);

        QWidget* target = inText ? editor.form().Controls().MmoText : static_cast<QWidget*>(list);
        target->setFocus();
        QTest::keySequence(target, QKeySequence::Undo);
        EXPECT_EQ(CharacterAttributes(editor.text()), formatted);
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+Y")));
        EXPECT_EQ(CharacterAttributes(editor.text()), previewed);
        EXPECT_EQ(list->currentIndex(), 14);
    }
}

// The preview that only repeats what the runs already are changes nothing to save.
TEST(ColorPreview, CountsAsAChangeOnlyWhenItChangedARun) {
    TEditorHarness editor;
    SetFormattedText(editor.text(), "plain white", {{0, 11, kWhite}});
    editor.form().ColorChanged();
    EXPECT_FALSE(editor.form().TextModified);

    SetFormattedText(editor.text(), "one red word", {{4, 3, kRed}});
    editor.form().ColorChanged();
    EXPECT_TRUE(editor.form().TextModified);
}

// At start the keys go to the text: a stray arrow key changes no colour list, and the opening
// preview is not something Undo takes back or Save must keep.
TEST(ColorPreview, AtStartTheKeysGoToTheText) {
    TEditorHarness editor;
    editor.Activate();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, editor.form().Controls().MmoText);
    const QString text = editor.text().Text();
    const auto attributes = CharacterAttributes(editor.text());

    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(focused, Qt::Key_Up);
    EXPECT_EQ(editor.form().Controls().CmbBackColor->currentIndex(), 0);
    EXPECT_EQ(editor.form().Controls().CmbFontColor->currentIndex(), 15);
    EXPECT_FALSE(editor.form().TextModified);

    QTest::keySequence(focused, QKeySequence::Undo);
    EXPECT_EQ(editor.text().Text(), text);
    EXPECT_EQ(CharacterAttributes(editor.text()), attributes);
}

// Counts the wheel events that reach a widget, its own and those its children passed on.
class TWheelCounter : public QObject {
public:
    explicit TWheelCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// One wheel notch over the middle of `field`, delivered as the window system delivers it: to
// the innermost widget under the pointer first.
void TurnWheel(QWidget* field, int angle) {
    const QPoint centre = field->rect().center();
    QWidget* target = field->childAt(centre) ? field->childAt(centre) : field;
    const QPointF position = target->mapFrom(field, centre);
    QWheelEvent wheel(position, target->mapToGlobal(position), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only the window system's events go on to the parents of a widget that ignores them; as
    // QTest does for keys, the event is marked as one and handed to the application directly.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
}

int ValueOf(QWidget* field) {
    if (const auto* list = qobject_cast<QComboBox*>(field)) return list->currentIndex();
    return static_cast<QSpinBox*>(field)->value();
}

// A wheel notch that has room to change `field`: down a list unless at its end, up a spin edit
// unless at its top.
int RoomyAngle(QWidget* field) {
    if (const auto* list = qobject_cast<QComboBox*>(field))
        return list->currentIndex() + 1 < list->count() ? -120 : 120;
    const auto* edit = static_cast<QSpinBox*>(field);
    return edit->value() < edit->maximum() ? 120 : -120;
}

// The wheel over a list or spin edit that the user did not focus goes on to the window
// instead of changing a setting or the text; with the focus it changes the value as ever.
TEST(WheelOverFields, ChangesOnlyTheFocusedField) {
    TEditorHarness editor;
    editor.Activate();
    const FormControls& ui = editor.form().Controls();
    const std::pair<const char*, QWidget*> fields[] = {
        {"back colour", ui.CmbBackColor}, {"font colour", ui.CmbFontColor},
        {"font size", ui.CmbFontSize},    {"speed", ui.CmbSpeed},
        {"text colour", ui.CmbTextColor}, {"left margin", ui.EdtL},
        {"right margin", ui.EdtR}};
    TWheelCounter windowWheels(&editor.form());
    const auto attributes = CharacterAttributes(editor.text());

    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        const int value = ValueOf(field);
        const int seen = windowWheels.count;
        TurnWheel(field, RoomyAngle(field));
        EXPECT_EQ(ValueOf(field), value);
        EXPECT_EQ(windowWheels.count, seen + 1);
        EXPECT_EQ(QApplication::focusWidget(), ui.MmoText);
    }
    EXPECT_EQ(CharacterAttributes(editor.text()), attributes);
    EXPECT_FALSE(editor.form().TextModified);

    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        field->setFocus();
        const int value = ValueOf(field);
        TurnWheel(field, RoomyAngle(field));
        EXPECT_NE(ValueOf(field), value);
    }
    EXPECT_TRUE(editor.form().TextModified);
}

}  // namespace
