#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <time.h>

#include "documents/document_error.h"
#include "documents/document_reader.h"
#include "tests/documents/document_fixtures.h"

// Documents made to hurt: each is read, or refused with a message that says why, in bounded
// time and memory.

namespace {

// The bounds a document bomb must be refused within.
constexpr qint64 kMostMilliseconds = 2000;
constexpr long kMostKilobytes = 300 * 1000;

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    }
    return 0;
}

// Starts the peak memory over from what the process holds now, so that the peak measured after
// a reading is the reading's, not that of making the fixture.
long ResetPeakKilobytes() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKilobytes("VmRSS");
}

// The message a reading ended with; empty when the document was read.
QString RefusalOf(const QString& fileName, const QByteArray& bytes) {
    try {
        ReadDocumentBytes(fileName, bytes);
        return {};
    } catch (const DocumentError& error) {
        return QString::fromUtf8(error.what());
    }
}

// The processor time the calling thread has used: the work a reading takes, which other
// programs on a loaded machine do not lengthen as they lengthen the time on the clock.
qint64 ThreadMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1000 + time.tv_nsec / 1'000'000;
}

// Reads the bomb once and checks the refusal and its cost.
void ExpectBombRefused(const QString& fileName, const QByteArray& bytes, const QString& message) {
    const long before = ResetPeakKilobytes();
    const qint64 startMs = ThreadMilliseconds();
    EXPECT_EQ(RefusalOf(fileName, bytes), message);
    const qint64 spentMs = ThreadMilliseconds() - startMs;
    EXPECT_LE(spentMs, kMostMilliseconds);
    const long grownKilobytes = StatusKilobytes("VmHWM") - before;
    EXPECT_LE(grownKilobytes, kMostKilobytes);
    testing::Test::RecordProperty("milliseconds", static_cast<int>(spentMs));
    testing::Test::RecordProperty("kilobytes", static_cast<int>(grownKilobytes));
    std::printf("%s: refused after %lld ms of processor time, %ld KB more peak memory\n",
                fileName.toUtf8().constData(), static_cast<long long>(spentMs), grownKilobytes);
}

QString DocumentXml(const QString& body) {
    return QStringLiteral(
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
               "main\"><w:body>%1</w:body></w:document>")
        .arg(body);
}

TEST(HostileDocuments, ZipBombDeclaringItsSizeIsRefused) {
    const QByteArray bomb = ZipBombOf(2'000'000'000, false);
    ASSERT_LT(bomb.size(), 4'000'000);
    ExpectBombRefused("bomb.docx", bomb, OversizedPartMessage());
}

// QuaZip unpacks no more than the size an entry declares; the rest fails its checksum.
TEST(HostileDocuments, ZipBombHidingItsSizeIsRefused) {
    const QByteArray bomb = ZipBombOf(2'000'000'000, true);
    ASSERT_LT(bomb.size(), 4'000'000);
    ExpectBombRefused("bomb.docx", bomb, DamagedDocumentMessage());
}

TEST(HostileDocuments, EntityBombIsRefused) {
    const QString message = RefusalOf("laughs.docx", EntityBombDocx());
    EXPECT_THAT(message.toStdString(), testing::HasSubstr("entities"));
    ExpectBombRefused("laughs.docx", EntityBombDocx(), message);
}

// Many small parts that each stay under the bound still add up to one.
TEST(HostileDocuments, PartsAddingUpPastTheBoundAreRefused) {
    QString notes;
    // Paragraph properties the reader passes over, so no text is counted.
    const QString paragraph = QStringLiteral("<a:p><a:pPr><a:extLst>%1</a:extLst></a:pPr></a:p>")
                                  .arg(QString(1'000'000, u'x'));
    for (int i = 0; i < 20; ++i) notes += paragraph;
    ExpectBombRefused("many.pptx", PptxOf({notes, notes, notes, notes}), OversizedPartMessage());
}

// A 100 MB document whose weight is a picture: only the text is read.
TEST(HostileDocuments, HundredMegabyteDocumentLoadsItsText) {
    QByteArray picture(100'000'000, '\0');
    QRandomGenerator generator(39);
    generator.fillRange(reinterpret_cast<quint32*>(picture.data()), picture.size() / 4);
    const QByteArray docx = ZipOf(
        {{"word/document.xml", DocumentXml("<w:p><w:r><w:t>Only this</w:t></w:r></w:p>").toUtf8()},
         {"word/media/image1.png", picture}});
    picture.clear();
    ASSERT_GT(docx.size(), 100'000'000);

    const std::vector<DocumentRun> runs = ReadDocumentBytes("big.docx", docx);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().text, "Only this");
}

// The same weight as RTF: a picture written out in hex, which the reader passes over.
TEST(HostileDocuments, HundredMegabyteRtfLoadsItsText) {
    QByteArray rtf = "{\\rtf1\\ansi Only this{\\pict\\pngblip ";
    rtf += QByteArray(100'000'000, 'a');
    rtf += "}}";
    const std::vector<DocumentRun> runs = ReadDocumentBytes("big.rtf", rtf);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.front().text, "Only this");
}

// 100 MB of text: refused as soon as the text passes what a script holds, not after.
TEST(HostileDocuments, HundredMegabytesOfRtfTextAreRefusedWithinBounds) {
    const QByteArray rtf = "{\\rtf1 " + QByteArray(100'000'000, 'x') + "}";
    ExpectBombRefused("long.rtf", rtf, TooMuchTextMessage());
}

TEST(HostileDocuments, DocumentWithAHundredThousandRunsLoads) {
    QString body = "<w:p>";
    for (int i = 0; i < 100'000; ++i) {
        body += i % 2 == 0
                    ? QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t>w%1 </w:t></w:r>").arg(i)
                    : QStringLiteral("<w:r><w:t>w%1 </w:t></w:r>").arg(i);
    }
    body += "</w:p>";
    QElapsedTimer clock;
    clock.start();
    const std::vector<DocumentRun> runs = ReadDocumentBytes("long.docx", DocxOf(body));
    EXPECT_EQ(runs.size(), 100'000u);
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_FALSE(runs[1].style.bold);
    EXPECT_EQ(runs[99'999].text, "w99999 ");
    RecordProperty("milliseconds", static_cast<int>(clock.elapsed()));
}

TEST(HostileDocuments, DamagedAndProtectedDocumentsAreRefusedWithTheirReason) {
    const QByteArray docx = DocxOf("<w:p><w:r><w:t>Hi</w:t></w:r></w:p>");
    QByteArray compoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    compoundFile += QByteArray(4096, '\0');
    const QByteArray encryptedOdt =
        ZipOf({{"META-INF/manifest.xml",
                "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:"
                "manifest:1.0\"><manifest:file-entry manifest:full-path=\"content.xml\">"
                "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
               {"content.xml", QByteArray(200, '\x7F')}});
    struct Case {
        const char* name;
        QString fileName;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"zip cut in half", "cut.docx", docx.left(docx.size() / 2), DamagedDocumentMessage()},
        {"no zip at all", "text.docx", "just some text", DamagedDocumentMessage()},
        {"zip without the text", "empty.docx", ZipOf({{"other.xml", "<a/>"}}),
         DamagedDocumentMessage()},
        {"malformed XML", "bad.docx",
         ZipOf({{"word/document.xml", DocumentXml("<w:p><w:r>").toUtf8()}}),
         DamagedDocumentMessage()},
        {"nesting deeper than any document", "deep.docx",
         ZipOf({{"word/document.xml", DocumentXml(QString("<w:sdt>").repeated(100'000)).toUtf8()}}),
         DamagedDocumentMessage()},
        {"zip with a password", "secret.docx",
         ZipOf({{"word/document.xml", DocumentXml("").toUtf8()}}, "secret"),
         PasswordProtectedMessage()},
        {"Office file with a password", "secret.docx", compoundFile, PasswordProtectedMessage()},
        {"OpenDocument with a password", "secret.odt", encryptedOdt, PasswordProtectedMessage()},
        {"PDF with a password", "secret.pdf", PasswordPdf(), PasswordProtectedMessage()},
        {"no PDF at all", "text.pdf", "just some text", DamagedDocumentMessage()},
        {"no RTF at all", "text.rtf", "just some text", DamagedDocumentMessage()},
        {"RTF nesting deeper than any document", "deep.rtf", "{\\rtf1 " + QByteArray(100'000, '{'),
         DamagedDocumentMessage()},
        {"more text than a script holds", "long.rtf", "{\\rtf1 " + QByteArray(5'000'000, 'x') + "}",
         TooMuchTextMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RefusalOf(c.fileName, c.bytes), c.message);
    }
}

}  // namespace
