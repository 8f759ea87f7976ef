// Text typed where no text lends it attributes shows, and is presented, as a new editor's text:
// in the font colour of the settings, regular. Never in Qt's default black, which the
// presentation would draw black on black.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <ostream>
#include <string>

#include "editor/text/run_text_conversion.h"
#include "script/run_records.h"
#include "tests/editor/editor_test_support.h"

// Attributes in a failure's message.
void PrintTo(const TIntFontParams& params, std::ostream* out) {
    *out << params.face.toStdString() << " " << params.size << "pt colour " << std::hex
         << params.color << std::dec << (params.bold ? " bold" : "")
         << (params.italic ? " italic" : "");
}

namespace {

using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr TColor kRed = 0x0000FF;
constexpr int kRedItem = 9;  // the toolbar's colour list

// Settings whose font colour is yellow, for a script or an empty one.
const std::string kYellowFontSettings = "0\r\n65535\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
constexpr TColor kYellow = 0x00FFFF;

void Key(TEditorHarness& editor, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(editor.form().Controls().MmoText, key, modifiers);
}

// The whole text made bold and red with the toolbar, as a user formats a script.
void MakeAllBoldRed(TEditorHarness& editor) {
    Key(editor, Qt::Key_A, Qt::ControlModifier);
    editor.form().Controls().CmbTextColor->setCurrentIndex(kRedItem);
    editor.form().Controls().BtnBold->click();
    ASSERT_EQ(editor.text().CharAttributes(0).color, kRed);
    ASSERT_TRUE(editor.text().CharAttributes(0).bold);
}

// The script file the presentation would get for the text as it stands.
std::string PresentedScript(TEditorHarness& editor) {
    return ReadFileBytes(editor.form().WritePresentedScript());
}

// The run record of `text` in `color`, regular, as a script file holds it.
std::string PlainRecord(TColor color, const QString& text) {
    StringList record;
    AppendRunRecord(record, RunStyle{color, false, false}, RunTextOf(text));
    return record.front();
}

class TypedTextTest : public ::testing::Test {
protected:
    QString PathIn(const QString& name) const { return FilePathIn(m_folder, name); }
    TEditorHarness::Options Options() const {
        TEditorHarness::Options options;
        options.tempScriptFolder = m_folder.File("");
        return options;
    }

    TemporaryFolder m_folder;
};

TEST_F(TypedTextTest, AnEmptiedTextTakesTheNewEditorsAttributes) {
    WriteFileBytes(PathIn("empty.tpt").toStdString(), kYellowFontSettings);
    struct Case {
        const char* name;
        std::function<void(TEditorHarness&)> empty;
        TColor fontColor;
    } cases[] = {
        {"select all, Delete",
         [](TEditorHarness& editor) {
             Key(editor, Qt::Key_A, Qt::ControlModifier);
             Key(editor, Qt::Key_Delete);
         },
         0xFFFFFF},
        {"select all, Backspace",
         [](TEditorHarness& editor) {
             Key(editor, Qt::Key_A, Qt::ControlModifier);
             Key(editor, Qt::Key_Backspace);
         },
         0xFFFFFF},
        {"select all, Cut",
         [](TEditorHarness& editor) {
             Key(editor, Qt::Key_A, Qt::ControlModifier);
             Key(editor, Qt::Key_X, Qt::ControlModifier);
         },
         0xFFFFFF},
        {"select all, typing over it",
         [](TEditorHarness& editor) { Key(editor, Qt::Key_A, Qt::ControlModifier); }, 0xFFFFFF},
        {"New",
         [](TEditorHarness& editor) {
             editor.form().TextModified = false;
             editor.form().Controls().BtnNew->click();
         },
         0xFFFFFF},
        {"Load of an empty script",
         [this](TEditorHarness& editor) {
             editor.form().TextModified = false;
             editor.prompts->openChoices = {PathIn("empty.tpt")};
             editor.form().Controls().BtnLoad->click();
         },
         kYellow},
        {"Undo back to nothing",
         [](TEditorHarness& editor) {
             editor.form().TextModified = false;
             editor.form().Controls().BtnNew->click();
             editor.Type("Draft");
             Key(editor, Qt::Key_Z, Qt::ControlModifier);
             ASSERT_EQ(editor.text().TextLength(), 0);
         },
         0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor(Options());
        editor.Activate();
        TIntFontParams expected = editor.text().CharAttributes(0);  // a new editor's text
        ASSERT_EQ(expected.color, 0xFFFFFFu);
        ASSERT_FALSE(expected.bold);
        expected.color = c.fontColor;
        MakeAllBoldRed(editor);
        c.empty(editor);

        editor.Type("Hello stage");
        ASSERT_EQ(editor.text().Text(), "Hello stage");
        EXPECT_THAT(CharacterAttributes(editor.text()), Each(expected));
        EXPECT_FALSE(editor.form().Controls().BtnBold->isChecked());
        const std::string presented = PresentedScript(editor);
        EXPECT_THAT(presented, HasSubstr(PlainRecord(c.fontColor, "Hello stage")));
        EXPECT_THAT(presented, Not(HasSubstr("$00000000")));
    }
}

// A line begun after the last line of a loaded or imported text is in the font colour, regular,
// whether the text ended in a line break or Return began the line.
TEST_F(TypedTextTest, ALineStartedAfterLoadOrImportTakesTheFontColour) {
    WriteFileBytes(PathIn("broken.tpt").toStdString(),
                   kYellowFontSettings + "[@$0000FFFF  !]Good evening.\r\n[!SECTIONEND@]");
    WriteFileBytes(PathIn("talk.tpt").toStdString(),
                   kYellowFontSettings +
                       "[@$0000FFFFB !]Good[!SECTIONEND@][@$0000FFFF  !] evening.[!SECTIONEND@]");
    WriteFileBytes(PathIn("talk.md").toStdString(), "# Good evening\n\nWelcome **all**.\n");
    WriteFileBytes(PathIn("talk.txt").toStdString(), "Good evening.\nWelcome.\n");
    struct Case {
        const char* name;
        QString file;
        TColor fontColor;
    } cases[] = {{"script ending in a line break", PathIn("broken.tpt"), kYellow},
                 {"script ending in text", PathIn("talk.tpt"), kYellow},
                 {"Import of Markdown", PathIn("talk.md"), 0xFFFFFF},
                 {"Import of plain text", PathIn("talk.txt"), 0xFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor(Options());
        editor.Activate();
        editor.form().TextModified = false;
        editor.prompts->openChoices = {c.file};
        editor.form().Controls().BtnLoad->click();
        const TIntFontParams loaded = editor.text().CharAttributes(0);

        Key(editor, Qt::Key_End, Qt::ControlModifier);
        if (!editor.text().Text().endsWith('\n')) Key(editor, Qt::Key_Return);
        const int lineStart = editor.text().TextLength();
        editor.Type("Hello stage");
        ASSERT_TRUE(editor.text().Text().endsWith("\nHello stage"));
        for (int position = lineStart; position < editor.text().TextLength(); ++position) {
            SCOPED_TRACE(position);
            const TIntFontParams typed = editor.text().CharAttributes(position);
            EXPECT_EQ(typed.color, c.fontColor);
            EXPECT_FALSE(typed.bold);
            EXPECT_FALSE(typed.italic);
            EXPECT_EQ(typed.face, loaded.face);
            EXPECT_EQ(typed.size, loaded.size);
        }
        EXPECT_THAT(PresentedScript(editor), Not(HasSubstr("$00000000")));
    }
}

}  // namespace
