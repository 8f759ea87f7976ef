#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "documents/document_error.h"
#include "editor/text/document_import.h"
#include "script/run_records.h"
#include "script/script_settings.h"
#include "tests/documents/document_fixtures.h"
#include "tests/editor/editor_test_support.h"

namespace {

constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kRed = 0x0000FF;
constexpr int kYellowItem = 11;
constexpr int kPatienceMs = 60'000;

QString WordRun(const char* properties, const char* text) {
    return QStringLiteral("<w:r><w:rPr>%1</w:rPr><w:t xml:space=\"preserve\">%2</w:t></w:r>")
        .arg(properties, text);
}

// Red, black, navy, automatic and no colour, bold and italic, on two lines.
QByteArray ColouredDocx() {
    return DocxOf("<w:p>" + WordRun("<w:b/><w:color w:val=\"FF0000\"/>", "Red ") +
                  WordRun("<w:color w:val=\"000000\"/>", "black ") +
                  WordRun("<w:i/><w:color w:val=\"000080\"/>", "navy ") +
                  WordRun("<w:color w:val=\"auto\"/>", "automatic ") + WordRun("", "none") +
                  "</w:p><w:p>" + WordRun("<w:color w:val=\"FFFFFF\"/>", "white") + "</w:p>");
}

StringList SavedRecords(TFormDialog& form) {
    StringList records;
    form.AddFormatStrings(records);
    return records;
}

class DocumentImportTest : public ::testing::Test {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = FilePathIn(m_folder, name);
        WriteFileBytes(path.toStdString(), bytes.toStdString());
        return path;
    }
    // Loads `path` through Load's dialog and waits until the document is in.
    void Load(TEditorHarness& editor, const QString& path) {
        editor.prompts->openChoices.push_back(path);
        editor.form().Controls().BtnLoad->click();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !editor.form().ImportingDocument(); }, kPatienceMs));
    }
    void SaveAs(TEditorHarness& editor, const QString& path) {
        editor.prompts->saveChoices.push_back(path);
        editor.form().Controls().BtnSaveAs->click();
    }

    TemporaryFolder m_folder;
    TErrorRecorder m_errors;
};

// A colour stays where the back colour lets it be read; automatic, missing and unreadable ones
// (black and navy on black) become the font colour, as in a paste.
TEST_F(DocumentImportTest, ColoursStayWhereTheyCanBeRead) {
    TEditorHarness editor;
    editor.form().Controls().CmbFontColor->setCurrentIndex(kYellowItem);
    editor.form().CurrentFileName = FilePathIn(m_folder, "earlier.tpt");

    Load(editor, WriteFile("colours.docx", ColouredDocx()));

    StringList expected;
    AppendRunRecord(expected, {kRed, true, false}, "Red ");
    AppendRunRecord(expected, {kYellow, false, false}, "black ");
    AppendRunRecord(expected, {kYellow, false, true}, "navy ");
    AppendRunRecord(expected, {kYellow, false, false}, "automatic none\r\n");
    AppendRunRecord(expected, {0xFFFFFF, false, false}, "white");
    EXPECT_EQ(SavedRecords(editor.form()), expected);
    EXPECT_TRUE(editor.form().CurrentFileName.isEmpty());
    EXPECT_TRUE(editor.form().TextModified);
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

// Every format comes in, is saved as a script, and that script reads back to the same text:
// saved again, it is the same file byte for byte.
TEST_F(DocumentImportTest, EachFormatSavesAndReloadsByteForByte) {
    struct Case {
        const char* name;
        QString fileName;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"Word", "talk.docx", ColouredDocx(), "Red black navy automatic none\nwhite"},
        {"OpenDocument", "talk.odt", OdtOf("<text:h>Title</text:h><text:p>Body</text:p>"),
         "Title\nBody"},
        {"RTF", "talk.rtf", "{\\rtf1 {\\b Bold}\\par plain}", "Bold\nplain"},
        {"PDF", "talk.pdf", PdfOf({"First page", "Second page"}), "First page\n\nSecond page"},
        {"PowerPoint", "talk.pptx", PptxOf({"<a:p><a:r><a:t>Note one</a:t></a:r></a:p>"}),
         "[S1] Note one"},
        {"OpenDocument presentation", "talk.odp", OdpOf({"<text:p>Note one</text:p>"}),
         "[S1] Note one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorHarness editor;
        Load(editor, WriteFile(c.fileName, c.bytes));
        EXPECT_EQ(editor.text().Text(), c.text);

        const QString first = FilePathIn(m_folder, c.fileName + ".tpt");
        SaveAs(editor, first);
        Load(editor, first);
        EXPECT_EQ(editor.text().Text(), c.text);
        const QString second = FilePathIn(m_folder, c.fileName + ".again.tpt");
        SaveAs(editor, second);

        EXPECT_EQ(ReadFileBytes(second.toStdString()), ReadFileBytes(first.toStdString()));
    }
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

// A document that cannot be read says why and leaves the text, its file and state alone.
TEST_F(DocumentImportTest, RefusedDocumentLeavesTheScriptAsItWas) {
    TEditorHarness editor;
    const QString script = FilePathIn(m_folder, "mine.tpt");
    editor.form().CurrentFileName = script;
    editor.text().Clear();
    editor.Type("mine");
    editor.form().TextModified = false;
    const QByteArray docx = DocxOf("<w:p><w:r><w:t>Hi</w:t></w:r></w:p>");

    Load(editor, WriteFile("cut.docx", docx.left(docx.size() / 2)));

    EXPECT_THAT(m_errors.messages, testing::ElementsAre("Could not import cut.docx: " +
                                                        DamagedDocumentMessage().toStdString()));
    EXPECT_EQ(editor.text().Text(), "mine");
    EXPECT_EQ(editor.form().CurrentFileName, script);
    EXPECT_FALSE(editor.form().TextModified);
}

// A long document is read while the window goes on: its timers run, and what is typed
// meanwhile does not go into a text that is about to be replaced.
TEST_F(DocumentImportTest, WindowAnswersWhileALongDocumentIsRead) {
    QString body = "<w:p>";
    for (int i = 0; i < 100'000; ++i) body += WordRun(i % 2 == 0 ? "<w:b/>" : "", "word ");
    body += "</w:p>";
    const QString path = WriteFile("long.docx", DocxOf(body));
    TEditorHarness editor;
    editor.text().Clear();
    int ticksWhileReading = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (editor.form().ImportingDocument()) ++ticksWhileReading;
    });
    ticker.start(5);

    editor.prompts->openChoices.push_back(path);
    editor.form().Controls().BtnLoad->click();
    ASSERT_TRUE(editor.form().ImportingDocument());
    QTest::keyClicks(editor.form().Controls().MmoText, "typed");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.form().ImportingDocument(); }, kPatienceMs));

    EXPECT_GT(ticksWhileReading, 0);
    EXPECT_EQ(editor.text().Text(), QString("word ").repeated(100'000));
    EXPECT_EQ(editor.text().StyleStretches().size(), 100'000u);
    EXPECT_THAT(m_errors.messages, testing::IsEmpty());
}

// A document given to the presentation becomes a script in the settings it is presented with.
TEST(DocumentScript, IsTheSettingsThenARunRecordPerRun) {
    TemporaryFolder folder;
    const QString path = FilePathIn(folder, "talk.docx");
    WriteFileBytes(path.toStdString(), ColouredDocx().toStdString());
    TScriptSettings settings;
    settings.FontColor = kYellow;

    StringList expected = SettingsLines(settings);
    AppendRunRecord(expected, {kRed, true, false}, "Red ");
    AppendRunRecord(expected, {kYellow, false, false}, "black ");
    AppendRunRecord(expected, {kYellow, false, true}, "navy ");
    AppendRunRecord(expected, {kYellow, false, false}, "automatic none\r\n");
    AppendRunRecord(expected, {0xFFFFFF, false, false}, "white");
    EXPECT_EQ(DocumentScript(path, settings), expected);
}

}  // namespace
