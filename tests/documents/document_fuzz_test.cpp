/*
 * Seeds come from the document fixtures or from literal RTF and XML. Each test hands Fuzz a Mutate
 * function that makes one mutant from the engine Fuzz owns. Some tests mutate XML parts before
 * packaging, so the zip stays valid and only the markup is damaged; others mutate the finished
 * file and reach the zip, RTF or PDF layer. Fuzz reads each mutant through ReadDocumentBytes under
 * a name with the format's extension and counts reads against refusals.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <random>

#include "documents/document_error.h"
#include "documents/document_reader.h"
#include "tests/documents/document_fixtures.h"

// The readers under mutated documents: each mutant is read or refused with DocumentError,
// never a crash, a hang or another exception (a sanitizer build also checks every access).
// The mutations are seeded, so a failure repeats; each format gets a fixed number of mutants,
// and a loaded machine stops early at a time budget rather than running on.

namespace {

// Each Fuzz call gets its own 2,000 mutants and 20-second budget, so a test that calls it twice
// gets both twice.
constexpr int kMutantsPerFormat = 2000;
constexpr qint64 kBudgetPerFormatMs = 20'000;

using Mutate = std::function<QByteArray(std::mt19937&)>;

// Cuts, copies, flips and inserts, a few at a time, anywhere in `bytes`.
QByteArray Mutated(QByteArray bytes, const std::vector<QByteArray>& dictionary,
                   std::mt19937& random) {
    // One to four steps. The loop also stops once the bytes are empty, since a size of zero cannot
    // be used as a modulus.
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps && !bytes.isEmpty(); ++step) {
        const qsizetype at = static_cast<qsizetype>(random() % bytes.size());
        // The span is 1 to 64 bytes but never runs past the end. With 10 bytes and `at` = 7, a
        // draw of 63 gives min(64, 3) = 3.
        const qsizetype length =
            std::min<qsizetype>(1 + static_cast<qsizetype>(random() % 64), bytes.size() - at);
        // Five equally likely choices: cut the span, duplicate it in place, flip one bit of the
        // byte at `at`, cut off everything from `at` on, or insert a dictionary entry. With an
        // empty dictionary the last choice changes nothing.
        switch (random() % 5) {
            case 0:
                bytes.remove(at, length);
                break;
            case 1:
                bytes.insert(at, bytes.mid(at, length));
                break;
            case 2:
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 3:
                bytes.truncate(at);
                break;
            default:
                if (!dictionary.empty()) bytes.insert(at, dictionary[random() % dictionary.size()]);
        }
    }
    return bytes;
}

void Fuzz(const QString& fileName, const Mutate& mutate) {
    // Each call restarts from the same seed, so a mutant's index identifies it in a rerun.
    std::mt19937 random(39);
    QElapsedTimer clock;
    clock.start();
    int read = 0;
    int refused = 0;
    for (int mutant = 0; mutant < kMutantsPerFormat && clock.elapsed() < kBudgetPerFormatMs;
         ++mutant) {
        const QByteArray bytes = mutate(random);
        try {
            ReadDocumentBytes(fileName, bytes);
            ++read;
        } catch (const DocumentError&) {
            ++refused;
        } catch (const std::exception& error) {
            ADD_FAILURE() << "mutant " << mutant << " of " << fileName.toStdString()
                          << " threw: " << error.what();
        }
    }
    testing::Test::RecordProperty("read", read);
    testing::Test::RecordProperty("refused", refused);
    // At least one mutant must have been read or refused. A run in which every mutant threw
    // something else, or none ran, is not an empty success.
    EXPECT_GT(read + refused, 0);
}

// Fragments that are valid only in some places, so inserting them gives unbalanced or misnested
// tags, an unfinished attribute, a character reference to NUL, or a DOCTYPE in mid-document.
const std::vector<QByteArray> kWordTags = {
    "<w:p>",
    "</w:p>",
    "<w:r>",
    "</w:r>",
    "<w:t>",
    "</w:t>",
    "<w:tbl><w:tr><w:tc>",
    "<w:b/>",
    "<w:rPr>",
    "<w:color w:val=\"",
    "<w:ins>",
    "<w:del>",
    "&amp;",
    "&#x0;",
    "<w:numPr><w:ilvl w:val=\"8\"/><w:numId w:val=\"1\"/></w:numPr>",
    "<!DOCTYPE x>",
    "<w:br/>"};

const QString kWordBody =
    "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/><w:numPr><w:ilvl w:val=\"0\"/>"
    "<w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/>"
    "</w:rPr><w:t>Hello</w:t></w:r><w:ins><w:r><w:t>there</w:t></w:r></w:ins></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t><w:tab/><w:br/></w:r></w:p></w:tc></w:tr></w:tbl>";

TEST(DocumentFuzz, WordPartsMutated) {
    // Heading1 is its own basedOn, and the level text names two levels while only level 0 is
    // defined.
    const QByteArray styles =
        "<w:style w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
        "<w:basedOn w:val=\"Heading1\"/></w:style>";
    const QByteArray numbering =
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"upperRoman\"/>"
        "<w:lvlText w:val=\"%1.%2\"/><w:start w:val=\"3999\"/></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";
    // Mutated bytes pass through QString::fromUtf8, which replaces invalid UTF-8. These mutants
    // therefore reach the reader as valid UTF-8, and broken encodings are left to the tests that
    // mutate whole files.
    Fuzz("fuzz.docx", [&](std::mt19937& random) {
        return DocxOf(QString::fromUtf8(Mutated(kWordBody.toUtf8(), kWordTags, random)),
                      QString::fromUtf8(Mutated(styles, kWordTags, random)),
                      QString::fromUtf8(Mutated(numbering, kWordTags, random)));
    });
}

TEST(DocumentFuzz, WordFileMutated) {
    const QByteArray docx = DocxOf(kWordBody);
    // The only insertion is the zip local-file-header signature, so mutants can gain false entry
    // starts inside the archive.
    Fuzz("fuzz.docx", [&](std::mt19937& random) { return Mutated(docx, {"PK\x03\x04"}, random); });
}

TEST(DocumentFuzz, OpenDocumentPartsMutated) {
    const QByteArray text =
        "<text:h>Title</text:h><text:p text:style-name=\"P\">Say <text:span "
        "text:style-name=\"T\">hi<text:s text:c=\"3\"/></text:span><text:tab/></text:p>"
        "<text:list text:style-name=\"L\"><text:list-item><text:list><text:list-item><text:p>x"
        "</text:p></text:list-item></text:list></text:list-item></text:list>"
        "<table:table><table:table-row><table:table-cell><text:p>A</text:p></table:table-cell>"
        "</table:table-row></table:table>";
    // Style T is its own parent, and list style L defines only level 2 while the text nests lists
    // two deep.
    const QByteArray styles =
        "<style:style style:name=\"T\" style:parent-style-name=\"T\"><style:text-properties "
        "fo:font-weight=\"700\" fo:color=\"#ff0000\"/></style:style><text:list-style "
        "style:name=\"L\"><text:list-level-style-number text:level=\"2\" style:num-format=\"a\"/>"
        "</text:list-style>";
    const std::vector<QByteArray> tags = {"<text:p>",           "</text:p>",
                                          "<text:span>",        "</text:span>",
                                          "<text:list>",        "<text:list-item>",
                                          "<text:s text:c=\"",  "<table:table-row>",
                                          "<table:table-cell>", "&lt;"};
    Fuzz("fuzz.odt", [&](std::mt19937& random) {
        return OdtOf(QString::fromUtf8(Mutated(text, tags, random)),
                     QString::fromUtf8(Mutated(styles, tags, random)));
    });
    // The second page's notes stay fixed, so only the first page is damaged.
    Fuzz("fuzz.odp", [&](std::mt19937& random) {
        return OdpOf({QString::fromUtf8(Mutated(text, tags, random)), "<text:p>two</text:p>"});
    });
}

TEST(DocumentFuzz, PowerPointNotesMutated) {
    const QByteArray notes =
        "<a:p><a:pPr><a:buChar char=\"x\"/></a:pPr><a:r><a:rPr b=\"1\" i=\"0\"><a:solidFill>"
        "<a:srgbClr val=\"00FF00\"/></a:solidFill></a:rPr><a:t>Note</a:t></a:r><a:br/></a:p>";
    const std::vector<QByteArray> tags = {"<a:p>", "</a:p>", "<a:r>", "<a:t>", "</a:r>", "<a:br/>"};
    Fuzz("fuzz.pptx", [&](std::mt19937& random) {
        // Slide 2 has no notes and slide 3 an empty paragraph; only slide 1's notes are mutated.
        return PptxOf({QString::fromUtf8(Mutated(notes, tags, random)), QString(), "<a:p/>"});
    });
    const QByteArray pptx = PptxOf({QString::fromUtf8(notes), QString::fromUtf8(notes)});
    // With an empty dictionary the insert choice does nothing, leaving cuts, copies, flips and
    // truncation on the packaged file.
    Fuzz("fuzz.pptx", [&](std::mt19937& random) { return Mutated(pptx, {}, random); });
}

TEST(DocumentFuzz, RtfMutated) {
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s1\\outlinelevel0 heading 1;}}\\pard\\s1 Title\\par\\pard "
        "{\\b\\cf1 bold}\\uc1\\u8364?{\\listtext 1.\\tab}item\\par\\trowd\\intbl A\\cell B\\cell"
        "\\row{\\*\\unknown x}{\\pict\\bin3 }{}}\\'e9\\line end}";
    const std::vector<QByteArray> words = {
        "{",   "}",   "\\par",       "\\b",   "\\cf",          "\\u-1",        "\\uc9",  "\\bin",
        "\\'", "\\*", "{\\listtext", "\\row", "{\\stylesheet", "{\\colortbl;", "\\cell", "\\\\"};
    Fuzz("fuzz.rtf", [&](std::mt19937& random) { return Mutated(rtf, words, random); });
}

TEST(DocumentFuzz, PdfMutated) {
    const QByteArray pdf = PdfOf({"First page", "Second page"});
    // /Length 99999999 declares a stream far longer than any of these files.
    const std::vector<QByteArray> tokens = {"obj", "endobj", "stream",  "/Length 99999999", "<<",
                                            ">>",  "xref",   "trailer", "/Encrypt"};
    Fuzz("fuzz.pdf", [&](std::mt19937& random) { return Mutated(pdf, tokens, random); });
}

}  // namespace
