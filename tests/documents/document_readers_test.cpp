/*
 * Checks that each document reader turns a small fixture into the expected styled runs, that file
 * names choose a reader, and that hex colours parse. Cases() pairs a file name, whose suffix picks
 * the format, with fixture bytes and the runs ReadDocumentBytes must return. The three word
 * processor fixtures hold the same text in their own formats, so they share kExpectedText. A
 * DocumentError thrown while reading is recorded as a failure with its message instead of ending
 * the loop, so one broken format does not hide the others.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "documents/document_error.h"
#include "documents/document_reader.h"
#include "tests/documents/document_fixtures.h"
#include "tests/documents/document_runs_test_support.h"

namespace {

using ::testing::ElementsAreArray;

// The value HexColor gives for FF0000: TColor keeps red in its lowest byte and blue in its
// highest, as ReadHexColours shows.
constexpr TColor kRed = 0x0000FF;

// The text every word processor's fixture below holds, each in its own format: a heading, runs
// in colour, bold and italic, a tracked insertion and deletion, a comment, a numbered and a
// bulleted list, a table, a line break, a tab, an image, a bold style and hidden text.
const std::vector<DocumentRun> kExpectedText = {
    Bold("Welcome\n"),
    Plain("Say "),
    Colored("hello", kRed, true),
    Plain(" and "),
    Italic("good bye"),
    Plain(" now.\n1. one\n2. two\n\u2022 point\nA1\tB1\nA2\tB2\nLine\nbreak\ttab\n"),
    Bold("strong")};

// The expected runs show what the reader passes over: the highlight and size on runs, the deleted
// " never", the comment marks, the picture's text and the run under w:vanish. The heading comes
// out bold although its style sets only a size.
QString DocxBody() {
    const auto item = [](const char* numId, const char* text) {
        return QStringLiteral(
                   "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"%1\"/>"
                   "</w:numPr></w:pPr><w:r><w:t>%2</w:t></w:r></w:p>")
            .arg(numId, text);
    };
    // One table cell holding one paragraph. The expected "A1\tB1\nA2\tB2\n" shows the cells of a
    // row joined by a tab and each row ended by a newline.
    const auto cell = [](const char* text) {
        return QStringLiteral("<w:tc><w:tcPr/><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc>")
            .arg(text);
    };
    // Cell B2 has colour "auto", which HexColor refuses, so B2 takes no colour and merges into the
    // plain run around it.
    return "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Welcome</w:t></w:r></w:p>"
           "<w:p><w:r><w:t xml:space=\"preserve\">Say </w:t></w:r>"
           "<w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz w:val=\"48\"/></w:rPr>"
           "<w:t>hello</w:t></w:r>"
           "<w:r><w:rPr><w:highlight w:val=\"yellow\"/></w:rPr>"
           "<w:t xml:space=\"preserve\"> and </w:t></w:r>"
           "<w:r><w:rPr><w:i/></w:rPr><w:t>good bye</w:t></w:r>"
           "<w:ins w:id=\"1\" w:author=\"Ann\"><w:r><w:t xml:space=\"preserve\"> "
           "now</w:t></w:r></w:ins>"
           "<w:del w:id=\"2\" w:author=\"Ann\"><w:r><w:delText> never</w:delText></w:r></w:del>"
           "<w:commentRangeStart w:id=\"0\"/><w:r><w:t>.</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
           "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>" +
           item("1", "one") + item("1", "two") + item("2", "point") + "<w:tbl><w:tblPr/><w:tr>" +
           cell("A1") + cell("B1") + "</w:tr><w:tr>" + cell("A2") +
           "<w:tc><w:p><w:r><w:rPr><w:color "
           "w:val=\"auto\"/></w:rPr><w:t>B2</w:t></w:r></w:p></w:tc>"
           "</w:tr></w:tbl>"
           "<w:p><w:r><w:t>Line</w:t><w:br/><w:t>break</w:t><w:tab/><w:t>tab</w:t></w:r>"
           "<w:r><w:drawing><w:inline><w:t>picture</w:t></w:inline></w:drawing></w:r></w:p>"
           "<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>strong</w:t></w:r>"
           "<w:r><w:rPr><w:vanish/></w:rPr><w:t>hidden</w:t></w:r></w:p>"
           "<w:sectPr/>";
}

// Passes DocxOf the style and numbering definitions the body refers to. Heading1 and Strong are
// found by styleId, and numIds 1 and 2 are found through abstractNumIds 0 and 1. The Strong
// character style's w:b is what makes "strong" bold.
QByteArray Docx() {
    return DocxOf(
        DocxBody(),
        "<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:rPr><w:sz w:val=\"32\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:name w:val=\"Strong\"/>"
        "<w:rPr><w:b/></w:rPr></w:style>",
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
        "<w:lvlText w:val=\"\xEF\x82\xB7\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>");
}

// The deletion region c1 is declared up front and marked inside the paragraph by text:change; its
// "never" must not appear, and neither must the annotation. T1 to T3 and the lists L1 and L2 are
// automatic styles. The third argument holds the paragraph style "Strong", which bolds "strong",
// while T3's display none drops "hidden".
QByteArray Odt() {
    const auto cell = [](const char* text) {
        return QStringLiteral("<table:table-cell><text:p>%1</text:p></table:table-cell>").arg(text);
    };
    return OdtOf(
        "<text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
        "<office:change-info/><text:p>never</text:p></text:deletion></text:changed-region>"
        "</text:tracked-changes>"
        "<text:h text:outline-level=\"1\">Welcome</text:h>"
        "<text:p>Say <text:span text:style-name=\"T1\">hello</text:span> and "
        "<text:span text:style-name=\"T2\">good bye</text:span>"
        "<text:change-start text:change-id=\"c2\"/> now<text:change-end text:change-id=\"c2\"/>"
        "<text:change text:change-id=\"c1\"/><office:annotation><text:p>a comment</text:p>"
        "</office:annotation>.</text:p>"
        "<text:list text:style-name=\"L1\"><text:list-item><text:p>one</text:p></text:list-item>"
        "<text:list-item><text:p>two</text:p></text:list-item></text:list>"
        "<text:list text:style-name=\"L2\"><text:list-item><text:p>point</text:p>"
        "</text:list-item></text:list>"
        "<table:table><table:table-column/><table:table-row>" +
            cell("A1") + cell("B1") + "</table:table-row><table:table-row>" + cell("A2") +
            cell("B2") +
            "</table:table-row></table:table>"
            "<text:p>Line<text:line-break/>break<text:tab/>tab<draw:frame><draw:image>"
            "<text:p>caption</text:p></draw:image></draw:frame></text:p>"
            "<text:p text:style-name=\"Strong\">strong<text:span text:style-name=\"T3\">hidden"
            "</text:span></text:p>",
        "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
        "fo:font-weight=\"bold\" fo:color=\"#ff0000\" fo:font-size=\"24pt\"/></style:style>"
        "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties "
        "fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"T3\" style:family=\"text\"><style:text-properties "
        "text:display=\"none\"/></style:style>"
        "<text:list-style style:name=\"L1\"><text:list-level-style-number text:level=\"1\" "
        "style:num-suffix=\".\" style:num-format=\"1\"/></text:list-style>"
        "<text:list-style style:name=\"L2\"><text:list-level-style-bullet text:level=\"1\" "
        "text:bullet-char=\"\xE2\x80\xA2\"/></text:list-style>",
        "<style:style style:name=\"Strong\" style:family=\"paragraph\"><style:text-properties "
        "fo:font-weight=\"bold\"/></style:style>");
}

// Entry 0 of the colour table is empty, so \cf1 is red. \'b7 under \f1, the Symbol font, comes out
// as the bullet. The \info title, the \deleted and \*\annotation groups and the \v run are left
// out, while the \revised text is kept.
QByteArray Rtf() {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\r\n"
           "{\\colortbl;\\red255\\green0\\blue0;}\r\n"
           "{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}}\r\n"
           "{\\info{\\title Not the text}}\r\n"
           "\\pard\\s1 Welcome\\par\r\n"
           "\\pard Say {\\b\\cf1\\fs48 hello} and {\\i good bye}{\\revised  now}"
           "{\\deleted  never}{\\*\\annotation a comment}.\\par\r\n"
           "{\\listtext 1.\\tab}one\\par\r\n"
           "{\\listtext 2.\\tab}two\\par\r\n"
           "{\\listtext\\f1 \\'b7\\tab}point\\par\r\n"
           "\\trowd\\cellx1000\\cellx2000 \\pard\\intbl A1\\cell B1\\cell\\row\r\n"
           "\\trowd\\cellx1000\\cellx2000 \\pard\\intbl A2\\cell B2\\cell\\row\r\n"
           "\\pard Line\\line break\\tab tab{\\pict\\pngblip 89504e47\\bin4 }{}{}\\par\r\n"
           "{\\b strong}{\\v hidden}\\par\r\n"
           "}";
}

// One reader case: the name labels failures through SCOPED_TRACE, and runs must match what
// ReadDocumentBytes returns, in order.
struct Case {
    const char* name;
    QString fileName;
    QByteArray bytes;
    std::vector<DocumentRun> runs;
};

std::vector<Case> Cases() {
    return {
        {"Word", "talk.docx", Docx(), kExpectedText},
        {"OpenDocument text", "talk.odt", Odt(), kExpectedText},
        {"RTF", "talk.rtf", Rtf(), kExpectedText},
        {"RTF escapes",
         "quotes.rtf",
         "{\\rtf1\\ansi\\uc1 Gr\\'fc\\'df \\u8364? \\'93x\\'94 a\\~b\\emdash\\{\\}\\\\}",
         {Plain(u"Grüß € “x” a\u00A0b—{}\\"_qs)}},
        {"PDF",
         "talk.pdf",
         PdfOf({"Welcome to the show", "Second page\nwith two lines"}),
         {Plain("Welcome to the show\n\nSecond page\nwith two lines")}},
        {"PowerPoint notes",
         "talk.pptx",
         PptxOf({"<a:p><a:r><a:t xml:space=\"preserve\">Hello </a:t></a:r><a:r><a:rPr b=\"1\">"
                 "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:rPr><a:t>there</a:t>"
                 "</a:r></a:p><a:p><a:pPr><a:buChar char=\"\xE2\x80\xA2\"/></a:pPr><a:r>"
                 "<a:rPr i=\"1\"/><a:t>point</a:t></a:r></a:p>",
                 QString(), "<a:p><a:r><a:t>Thanks</a:t></a:r></a:p>"}),
         {Plain("[S1] Hello "), Colored("there\n", kRed, true), Plain(u"\u2022 "_qs),
          Italic("point\n\n"), Plain("[S2] \n\n[S3] Thanks")}},
        {"OpenDocument presentation notes",
         "talk.odp",
         OdpOf({"<text:p>Hello there</text:p><text:p>second line</text:p>", "",
                "<text:p>Thanks</text:p>"}),
         {Plain("[S1] Hello there\nsecond line\n\n[S2] \n\n[S3] Thanks")}},
    };
}

TEST(DocumentReaders, ReadEachFormatIntoRuns) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        try {
            EXPECT_THAT(ReadDocumentBytes(c.fileName, c.bytes), ElementsAreArray(c.runs));
        } catch (const DocumentError& error) {
            // Records the refusal as a failure and goes on with the next case.
            ADD_FAILURE() << error.what();
        }
    }
}

// Suffixes match without regard to case, a bare "docx" with no dot is not a document, and .doc is
// not read. IsDocumentFile and ReaderFor must agree on every name.
TEST(DocumentReaders, KnowDocumentsByTheirNames) {
    struct NameCase {
        const char* name;
        bool document;
    } cases[] = {{"talk.docx", true}, {"TALK.DOCX", true}, {"a.odt", true}, {"a.rtf", true},
                 {"a.pdf", true},     {"a.pptx", true},    {"a.odp", true}, {"a.doc", false},
                 {"a.tpt", false},    {"a.txt", false},    {"docx", false}};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDocumentFile(c.name), c.document);
        EXPECT_EQ(ReaderFor(c.name) != nullptr, c.document);
    }
}

// Six hex digits, with or without "#" and in either case, are reordered so that red lands in the
// lowest byte: "FF0000" becomes 0x0000FF. "auto", three digits and non-hex letters give no colour.
TEST(DocumentReaders, ReadHexColours) {
    EXPECT_EQ(HexColor(u"FF0000"), std::optional<TColor>(0x0000FF));
    EXPECT_EQ(HexColor(u"#00ff00"), std::optional<TColor>(0x00FF00));
    EXPECT_EQ(HexColor(u"0000FF"), std::optional<TColor>(0xFF0000));
    EXPECT_EQ(HexColor(u"auto"), std::nullopt);
    EXPECT_EQ(HexColor(u"FFF"), std::nullopt);
    EXPECT_EQ(HexColor(u"GG0000"), std::nullopt);
}

}  // namespace
