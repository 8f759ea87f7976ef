/*
 * Tests spell checking at several levels, using a small dictionary kept with the tests.
 * SpellChecker is checked on its own: known words, suggestions, added words and missing files.
 * WordsToCheck must split text into word spans, and DictionaryForLocale and FindDictionaries must
 * choose and find dictionaries. Inside the editor harness, Spelling and its highlighter must
 * underline misspelled words, leave saved scripts unchanged, and offer corrections, an add-word
 * entry and a language choice in the context menu. Highlighting may lag behind the text, so
 * WaitForSpelling polls HasPendingWork before any underlines are read. The language choice
 * persists in QSettings, so the tests that change it clear it before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "editor/window/writing_aids.h"
#include "editor/writing/spell_checker.h"
#include "editor/writing/spell_highlighter.h"
#include "editor/writing/spelling.h"
#include "editor/writing/spelling_dictionaries.h"
#include "tests/editor/editor_test_support.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The small dictionary kept with the tests.
DictionaryInfo TestDictionary() {
    // The source folder comes from the environment; if the variable is unset, qEnvironmentVariable
    // gives an empty string and the path starts at the root.
    const QString folder =
        qEnvironmentVariable("LUMACUE_SOURCE_DIR") + "/tests/editor/data/spelling";
    // The fields are, in order, the dictionary's name, its .aff path and its .dic path.
    return {"en_TEST", folder + "/en_TEST.aff", folder + "/en_TEST.dic"};
}

// The stretches of the text drawn with the spelling underline, as the words they cover.
std::vector<QString> UnderlinedWords(const QTextEdit& edit) {
    std::vector<QString> words;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        // The layout's formats are the extra display formats kept beside the document's character
        // formats, so only underlines drawn for display are found here.
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                // Range start and length count within the block, so the word is cut from that
                // block's text.
                words.push_back(block.text().mid(range.start, range.length));
            }
        }
    }
    return words;
}

void WaitForSpelling(TEditorHarness& editor) {
    SpellHighlighter& highlighter = editor.form().Aids().Spell().Highlighter();
    // The ASSERT stops only this helper; the calling test goes on and fails on the underlines it
    // then reads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !highlighter.HasPendingWork(); }, 60000));
}

TEST(Spelling, CheckerKnowsTheDictionaryWords) {
    const DictionaryInfo dictionary = TestDictionary();
    SpellChecker checker(dictionary.affPath, dictionary.dicPath);
    ASSERT_TRUE(checker.IsOpen());
    struct Case {
        const char* word;
        bool correct;
    } cases[] = {{"teleprompter", true}, {"teleprompters", true}, {"teleprmpter", false},
                 {"don't", true},        {"don\u2019t", true},    {"camra", false},
                 {"Teleprompter", true}, {"zzz", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(checker.IsCorrect(QString::fromUtf8(c.word)), c.correct);
    }
    EXPECT_THAT(checker.Suggestions("teleprmpter"), Contains("teleprompter"));
    // No personal words file is set here, so the check only shows that the open checker accepts
    // the word afterwards.
    checker.AddWord("Lumacue");
    EXPECT_TRUE(checker.IsCorrect("Lumacue"));
}

TEST(Spelling, MissingDictionaryFilesCheckNothing) {
    SpellChecker checker("/nonexistent/xx.aff", "/nonexistent/xx.dic");
    EXPECT_FALSE(checker.IsOpen());
    // A checker that failed to open accepts any word and suggests nothing, so a missing dictionary
    // underlines nothing.
    EXPECT_TRUE(checker.IsCorrect("teleprmpter"));
    EXPECT_THAT(checker.Suggestions("teleprmpter"), IsEmpty());
}

TEST(Spelling, WordsToCheckSkipNumbersAndKeepApostrophes) {
    struct Case {
        const char* text;
        std::vector<WordSpan> words;
    } cases[] = {
        {"", {}},
        {"Don't buy 2nd-hand mp3s!", {{0, 5}, {6, 3}, {14, 4}}},
        {"'quoted' words", {{1, 6}, {9, 5}}},
        {"Grüße, Köln", {{0, 5}, {7, 4}}},
        {"it\u2019s", {{0, 4}}},
        {"  ...  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The literals hold UTF-8, so they are decoded before splitting.
        EXPECT_EQ(WordsToCheck(QString::fromUtf8(c.text)), c.words);
    }
}

TEST(Spelling, UnderlinesMisspelledWordsOnly) {
    TEditorHarness editor;
    editor.form().Aids().Spell().UseDictionary(TestDictionary());
    // "3rd" holds a digit and so is never underlined, even though the dictionary does not know it.
    editor.text().SetText("The teleprompter shows the teleprmpter text\nthis camra 3rd");
    WaitForSpelling(editor);
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText),
                ElementsAre("teleprmpter", "camra"));

    // Typing a word is checked as well, and a word already looked up is underlined at once.
    editor.text().SetSelStart(editor.text().TextLength());
    // No wait before the check: "teleprmpter" was already looked up above, so its second copy is
    // underlined at once.
    editor.Type(" teleprmpter");
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText),
                ElementsAre("teleprmpter", "camra", "teleprmpter"));
    // "wrod" is new to the checker, so the test waits for the highlighter before reading.
    editor.Type(" wrod");
    WaitForSpelling(editor);
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText),
                ElementsAre("teleprmpter", "camra", "teleprmpter", "wrod"));

    // Turning checking off clears the underlines at once, with no wait.
    editor.form().Aids().Spell().UseDictionary(std::nullopt);
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText), IsEmpty());
}

// Underlines belong to the display only: the script saved is the same byte for byte.
TEST(Spelling, SavedScriptIsTheSameWithUnderlines) {
    TemporaryFolder folder;
    TErrorRecorder errors;
    std::string saved[2];
    for (const bool checking : {true, false}) {
        // The run with checking fills saved[0] and the run without fills saved[1], so the two
        // files can be compared afterwards.
        SCOPED_TRACE(checking);
        TEditorHarness editor;
        editor.form().Aids().Spell().UseDictionary(checking ? std::optional(TestDictionary())
                                                            : std::nullopt);
        editor.text().SetText("The teleprmpter reads\nthe camra text");
        TIntFontParams params = editor.text().CharAttributes(4);
        params.color = 0x0000FF;
        params.bold = true;
        // Starting at 4, the 17 characters "teleprmpter reads" get colour and bold, so an
        // underlined word sits inside a formatted run.
        editor.text().SetTextAttributes(4, 17, params);
        WaitForSpelling(editor);
        EXPECT_EQ(UnderlinedWords(*editor.form().Controls().MmoText).size(), checking ? 2u : 0u);
        const QString path = FilePathIn(folder, checking ? "with.tpt" : "without.tpt");
        editor.form().CurrentFileName = path;
        // DoSaveText writes to CurrentFileName without a dialog, as reading that path back shows.
        ASSERT_TRUE(editor.form().DoSaveText());
        saved[checking ? 0 : 1] = ReadFileBytes(path.toStdString());
    }
    EXPECT_EQ(saved[0], saved[1]);
    // The whole formatted run appears as one section, so the underline inside it did not split the
    // saved run.
    EXPECT_THAT(saved[0], testing::HasSubstr("[@$000000FFB !]teleprmpter reads[!SECTIONEND@]"));
    EXPECT_THAT(errors.messages, IsEmpty());
}

TEST(Spelling, NoDictionaryMeansNoUnderlinesAndNoError) {
    TErrorRecorder errors;
    TemporaryFolder emptyFolder;
    TEditorHarness editor;
    Spelling& spelling = editor.form().Aids().Spell();
    // The empty folder offers no dictionary for en_US, and the test expects this to pass quietly.
    spelling.FindAndUseDictionary({QString::fromStdString(emptyFolder.path())}, "en_US");
    editor.text().SetText("teleprmpter camra");
    WaitForSpelling(editor);
    EXPECT_FALSE(spelling.Current().has_value());
    EXPECT_THAT(spelling.Available(), IsEmpty());
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText), IsEmpty());
    EXPECT_THAT(errors.messages, IsEmpty());
}

// Searches depth first, descending into submenus in menu order. It returns the first action whose
// text matches, or nullptr when none does.
QAction* ActionNamed(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
        if (action->menu() != nullptr) {
            if (QAction* inner = ActionNamed(*action->menu(), text)) return inner;
        }
    }
    return nullptr;
}

// The context menu on a misspelled word offers its corrections and to add it to the dictionary.
TEST(Spelling, ContextMenuCorrectsOrAddsTheWord) {
    TemporaryFolder folder;
    TEditorHarness editor;
    Spelling& spelling = editor.form().Aids().Spell();
    // The personal list goes into the test's folder, which is where the added word is read back
    // from.
    spelling.SetPersonalWordsPath(FilePathIn(folder, "words.txt"));
    spelling.UseDictionary(TestDictionary());
    editor.text().SetText("the teleprmpter reads Lumacue");
    TIntFontParams params = editor.text().CharAttributes(4);
    params.color = 0x00FF00;
    // The 11 characters of "teleprmpter" get their own colour. TextModified is then cleared, so
    // the check after the correction shows that the correction set it.
    editor.text().SetTextAttributes(4, 11, params);
    editor.form().TextModified = false;
    WaitForSpelling(editor);

    QTextCursor onWord(editor.form().Controls().MmoText->document());
    // Position 7 falls inside "teleprmpter", which spans 4 to 14.
    onWord.setPosition(7);
    QMenu menu;
    // "Copy" exists before AddMenuEntries runs, yet the first action afterwards is the correction,
    // so the entries go in ahead of the menu's own.
    menu.addAction("Copy");
    spelling.AddMenuEntries(menu, onWord);
    ASSERT_NE(ActionNamed(menu, "Add to dictionary"), nullptr);
    ASSERT_NE(ActionNamed(menu, "teleprompter"), nullptr);
    EXPECT_EQ(menu.actions().constFirst()->text(), "teleprompter");
    ActionNamed(menu, "teleprompter")->trigger();

    EXPECT_EQ(editor.text().Text(), "the teleprompter reads Lumacue");
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_EQ(editor.text().CharAttributes(14).color, 0x00FF00u);  // the run keeps its colour
    // "teleprompter" is 12 characters from 4, so 15 is the character the correction added, and it
    // keeps the run's colour.
    EXPECT_EQ(editor.text().CharAttributes(15).color, 0x00FF00u);

    // A cursor at the very end touches the last word of the text, which is the one the second menu
    // offers to add.
    onWord.setPosition(editor.text().TextLength());
    QMenu second;
    spelling.AddMenuEntries(second, onWord);
    ASSERT_NE(ActionNamed(second, "Add to dictionary"), nullptr);
    ActionNamed(second, "Add to dictionary")->trigger();
    WaitForSpelling(editor);
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText), IsEmpty());
    // The added word is stored as one line ending in a newline.
    EXPECT_EQ(ReadFileBytes(FilePathIn(folder, "words.txt").toStdString()), "Lumacue\n");

    // The added word stays correct with the dictionary opened again.
    spelling.UseDictionary(TestDictionary());
    WaitForSpelling(editor);
    EXPECT_THAT(UnderlinedWords(*editor.form().Controls().MmoText), IsEmpty());
}

// Forgets the dictionary choice kept in the settings (the tests' own, in the build tree).
void ForgetDictionaryChoice() {
    // Removes only the stored dictionary choice, so a choice from an earlier run cannot decide
    // which dictionary is picked.
    QSettings("Lumacue Pro", "Lumacue Pro").remove("Spelling/Dictionary");
}

// A right click on a misspelled word opens the text's own menu with the corrections on top.
TEST(Spelling, RightClickOnAWordShowsItsCorrections) {
    TEditorHarness editor;
    editor.form().Aids().Spell().UseDictionary(TestDictionary());
    editor.text().SetText("the teleprmpter reads");
    WaitForSpelling(editor);
    QTextEdit& edit = *editor.form().Controls().MmoText;
    QTextCursor onWord(edit.document());
    // Position 8 lies inside the misspelled word, and the centre of its cursor rectangle is where
    // the right click lands.
    onWord.setPosition(8);
    const QPoint place = edit.cursorRect(onWord).center();

    QStringList shown;
    // A zero timer runs inside the menu's own event loop. It records the entries and closes the
    // menu, so sendEvent can return. If no popup shows, shown stays empty and the ASSERT below
    // stops the test.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "no menu was shown";
            return;
        }
        for (const QAction* action : menu->actions()) shown.append(action->text());
        menu->close();
    });
    // The position is given relative to the viewport and as a global point, as a real mouse right
    // click would give it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, place, edit.viewport()->mapToGlobal(place));
    QApplication::sendEvent(edit.viewport(), &click);

    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), "teleprompter");
    EXPECT_TRUE(shown.contains("Add to dictionary"));
    EXPECT_TRUE(shown.contains("Spelling language"));
    EXPECT_GT(shown.size(), 5);  // the text's own entries (undo, copy, paste...) stay
}

TEST(Spelling, ContextMenuChoosesTheLanguage) {
    ForgetDictionaryChoice();
    TemporaryFolder folder;
    for (const char* name : {"de_DE", "en_GB"}) {
        for (const char* suffix : {".aff", ".dic"}) {
            // Both copies get the test dictionary's content under new names, since only the file
            // names tell the languages apart.
            QFile::copy(QString(TestDictionary().affPath).replace(".aff", suffix),
                        FilePathIn(folder, QString(name) + suffix));
        }
    }
    TEditorHarness editor;
    Spelling& spelling = editor.form().Aids().Spell();
    spelling.FindAndUseDictionary({QString::fromStdString(folder.path())}, "en_US");
    ASSERT_TRUE(spelling.Current().has_value());
    // en_US is not installed, and en_GB is the one chosen for the en_US locale.
    EXPECT_EQ(spelling.Current()->name, "en_GB");

    QMenu menu;
    spelling.AddMenuEntries(menu, QTextCursor(editor.form().Controls().MmoText->document()));
    QAction* german = ActionNamed(menu, "German (Germany)");
    ASSERT_NE(german, nullptr);
    EXPECT_TRUE(ActionNamed(menu, "English (United Kingdom)")->isChecked());
    german->trigger();
    EXPECT_EQ(spelling.Current()->name, "de_DE");

    // The choice is kept for the next start; "No spell checking" likewise.
    TEditorHarness later;
    later.form().Aids().Spell().FindAndUseDictionary({QString::fromStdString(folder.path())},
                                                     "en_US");
    EXPECT_EQ(later.form().Aids().Spell().Current()->name, "de_DE");
    QMenu laterMenu;
    later.form().Aids().Spell().AddMenuEntries(
        laterMenu, QTextCursor(later.form().Controls().MmoText->document()));
    ActionNamed(laterMenu, "No spell checking")->trigger();
    TEditorHarness third;
    third.form().Aids().Spell().FindAndUseDictionary({QString::fromStdString(folder.path())},
                                                     "en_US");
    EXPECT_FALSE(third.form().Aids().Spell().Current().has_value());
    ForgetDictionaryChoice();
}

TEST(Spelling, DictionaryForTheLocale) {
    const std::vector<DictionaryInfo> installed = {
        {"de_DE", "", ""}, {"en_GB", "", ""}, {"en_US", "", ""}, {"pt", "", ""}};
    struct Case {
        const char* locale;
        const char* expected;  // "" for none
    } cases[] = {{"en_US", "en_US"}, {"en_US.UTF-8", "en_US"}, {"en_AU", "en_GB"},
                 {"de_CH", "de_DE"}, {"pt_BR", "pt"},          {"fr_FR", ""},
                 {"C", "en_US"},     {"C.UTF-8", "en_US"},     {"POSIX", "en_US"},
                 {"", "en_US"},      {"de_DE@euro", "de_DE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const std::optional<DictionaryInfo> found = DictionaryForLocale(installed, c.locale);
        EXPECT_EQ(found ? found->name.toStdString() : "", c.expected);
    }
    // Without English the C locale has no language to check in.
    EXPECT_FALSE(DictionaryForLocale({{"de_DE", "", ""}}, "C.UTF-8"));
    // With en_GB the only English dictionary, the C locale takes it.
    EXPECT_EQ(DictionaryForLocale({{"en_GB", "", ""}}, "C")->name, "en_GB");
}

TEST(Spelling, FindsDictionariesWithBothFiles) {
    TemporaryFolder first, second;
    // Empty files are enough, since only whether both files are present is tested.
    WriteFileBytes(first.File("en_US.aff"), "");
    WriteFileBytes(first.File("en_US.dic"), "");
    WriteFileBytes(first.File("fr_FR.dic"), "");  // no .aff: not usable
    WriteFileBytes(second.File("de_DE.aff"), "");
    WriteFileBytes(second.File("de_DE.dic"), "");
    // en_US is in both folders; the expected paths are the first folder's.
    WriteFileBytes(second.File("en_US.aff"), "");
    WriteFileBytes(second.File("en_US.dic"), "");

    // The folder that does not exist must simply add nothing.
    const std::vector<DictionaryInfo> found =
        FindDictionaries({QString::fromStdString(first.path()),
                          QString::fromStdString(second.path()), "/nonexistent"});

    // de_DE from the second folder comes before en_US from the first, so the result follows the
    // names and not the folder order.
    EXPECT_THAT(found, ElementsAre(DictionaryInfo{"de_DE", FilePathIn(second, "de_DE.aff"),
                                                  FilePathIn(second, "de_DE.dic")},
                                   DictionaryInfo{"en_US", FilePathIn(first, "en_US.aff"),
                                                  FilePathIn(first, "en_US.dic")}));
}

}  // namespace
