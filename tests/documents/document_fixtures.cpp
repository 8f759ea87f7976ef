/*
 * Builds test documents in memory. Word, PowerPoint and OpenDocument packages are lists of named
 * parts, filled from XML templates with QString::arg and the boilerplate helpers at the top, then
 * zipped into a QBuffer by ZipOf. PDFs come from Qt's PDF writer or, for the password case, from
 * bytes written by hand. ZipBombOf does not use ZipOf: it deflates its single entry itself and
 * stores the compressed bytes raw, with a CRC and size it computes. EntityBombDocx hands ZipOf an
 * entry whose DTD expands enormously.
 */
#include "tests/documents/document_fixtures.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

namespace {

// Inserted through %1 as attributes of each Word root element, so the w: and r: prefixes used in
// bodies, styles and numbering resolve.
constexpr const char* kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

constexpr const char* kOdfNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "office:version=\"1.3\"";

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

// %1 takes Override elements. The two Defaults cover every .rels and .xml part, so PptxOf passes
// nothing and relies on them alone.
QByteArray ContentTypes(const QString& overrides) {
    return Utf8(QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" "
                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>%1</Types>")
                    .arg(overrides));
}

QByteArray Relationships(const QString& relationships) {
    return Utf8(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                               "2006/relationships\">%1</Relationships>")
                    .arg(relationships));
}

// The type is appended to the relationships namespace, so "slide" names .../relationships/slide.
// All three values go into a single arg call, so a % marker inside the target is not substituted
// again.
QString Relationship(const QString& id, const QString& type, const QString& target) {
    return QStringLiteral(
               "<Relationship Id=\"%1\" Type=\"http://schemas.openxmlformats.org/"
               "officeDocument/2006/relationships/%2\" Target=\"%3\"/>")
        .arg(id, type, target);
}

QByteArray OdfManifest() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<manifest:manifest "
           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
           "manifest:version=\"1.3\"><manifest:file-entry manifest:full-path=\"/\"/>"
           "<manifest:file-entry manifest:full-path=\"content.xml\" "
           "manifest:media-type=\"text/xml\"/></manifest:manifest>";
}

}  // namespace

// Entries are written in the order of `parts`. The CRC is computed before each entry opens because
// QuaZip needs it up front when a password encrypts the entry. Failing to create the zip or to
// open an entry throws std::runtime_error.
QByteArray ZipOf(const ZipParts& parts, const char* password) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    // Keeps zip.close() from closing the QBuffer it writes into.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdCreate)) throw std::runtime_error("cannot make a zip");
    for (const auto& [name, bytes] : parts) {
        QuaZipFile file(&zip);
        const quint32 crc = static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()));
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), password, crc)) {
            throw std::runtime_error("cannot add to a zip");
        }
        file.write(bytes);
        file.close();
    }
    zip.close();
    return buffer.data();
}

// Each piece of text goes into its template through a single multi-value arg call, so % markers in
// the given text, such as a numbering level's "%1.%2", stay literal.
QByteArray DocxOf(const QString& body, const QString& styles, const QString& numbering) {
    ZipParts parts = {
        {"[Content_Types].xml",
         ContentTypes("<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>")},
        {"_rels/.rels", Relationships(Relationship("rId1", "officeDocument", "word/document.xml"))},
        {"word/document.xml",
         Utf8(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<w:document %1><w:body>%2</w:body></w:document>")
                  .arg(kWordNamespaces, body))}};
    // The styles and numbering parts exist only when their text is non-empty; an empty argument
    // leaves them out of the zip.
    if (!styles.isEmpty()) {
        parts.push_back(
            {"word/styles.xml",
             Utf8(QStringLiteral("<w:styles %1>%2</w:styles>").arg(kWordNamespaces, styles))});
    }
    if (!numbering.isEmpty()) {
        parts.push_back(
            {"word/numbering.xml", Utf8(QStringLiteral("<w:numbering %1>%2</w:numbering>")
                                            .arg(kWordNamespaces, numbering))});
    }
    return ZipOf(parts);
}

// The mimetype part is first in the list, so it is the zip's first entry. Named styles go to
// styles.xml; automatic styles go with the text into content.xml.
QByteArray OdtOf(const QString& text, const QString& automaticStyles, const QString& styles) {
    return ZipOf({{"mimetype", "application/vnd.oasis.opendocument.text"},
                  {"META-INF/manifest.xml", OdfManifest()},
                  {"styles.xml", Utf8(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                                     "<office:document-styles %1><office:styles>%2"
                                                     "</office:styles></office:document-styles>")
                                          .arg(kOdfNamespaces, styles))},
                  {"content.xml",
                   Utf8(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                       "<office:document-content %1><office:automatic-styles>%2"
                                       "</office:automatic-styles><office:body><office:text>%3"
                                       "</office:text></office:body></office:document-content>")
                            .arg(kOdfNamespaces, automaticStyles, text))}});
}

QByteArray PptxOf(const QStringList& notes) {
    const QString presentationNamespaces =
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    QString slideIds;
    QString presentationRelationships;
    ZipParts parts;
    for (int index = 0; index < notes.size(); ++index) {
        // Slide i, counting from 0, uses i + 1 for its relationship id, for its sldId (which
        // starts at 256) and for the number in its notes, but is stored in the file counted from
        // the end. With three entries: rId1 → slide3.xml, rId2 → slide2.xml, rId3 → slide1.xml.
        const QString number = QString::number(index + 1);
        // The slides are listed against their file names' order, as after moving slides.
        const QString slideFile = QString::number(notes.size() - index);
        slideIds +=
            QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + index + 1).arg(number);
        presentationRelationships +=
            Relationship("rId" + number, "slide", "slides/slide" + slideFile + ".xml");
        parts.push_back({"ppt/slides/slide" + slideFile + ".xml",
                         Utf8(QStringLiteral("<p:sld %1><p:cSld><p:spTree><p:sp><p:txBody><a:p>"
                                             "<a:r><a:t>Slide text</a:t></a:r></a:p></p:txBody>"
                                             "</p:sp></p:spTree></p:cSld></p:sld>")
                                  .arg(presentationNamespaces))});
        // A null entry keeps its slide but gets no relationships part and no notes slide. An
        // empty, non-null string still gets a notes slide, with an empty body.
        if (notes[index].isNull()) continue;
        parts.push_back(
            {"ppt/slides/_rels/slide" + slideFile + ".xml.rels",
             Relationships(Relationship("rId1", "notesSlide",
                                        "../notesSlides/notesSlide" + slideFile + ".xml"))});
        // Three placeholders: the slide image, the body (idx 1) that holds the given paragraphs,
        // and a slide-number field showing `number`.
        parts.push_back(
            {"ppt/notesSlides/notesSlide" + slideFile + ".xml",
             Utf8(QStringLiteral(
                      "<p:notes %1><p:cSld><p:spTree>"
                      "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Slide Image\"/><p:cNvSpPr/>"
                      "<p:nvPr><p:ph type=\"sldImg\"/></p:nvPr></p:nvSpPr></p:sp>"
                      "<p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"Notes\"/><p:cNvSpPr/>"
                      "<p:nvPr><p:ph type=\"body\" idx=\"1\"/></p:nvPr></p:nvSpPr>"
                      "<p:txBody><a:bodyPr/>%2</p:txBody></p:sp>"
                      "<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"Number\"/><p:cNvSpPr/>"
                      "<p:nvPr><p:ph type=\"sldNum\"/></p:nvPr></p:nvSpPr><p:txBody><a:p>"
                      "<a:fld type=\"slidenum\"><a:t>%3</a:t></a:fld></a:p></p:txBody></p:sp>"
                      "</p:spTree></p:cSld></p:notes>")
                      .arg(presentationNamespaces, notes[index], number))});
    }
    parts.push_back({"[Content_Types].xml", ContentTypes({})});
    parts.push_back({"ppt/presentation.xml",
                     Utf8(QStringLiteral("<p:presentation %1><p:sldIdLst>%2</p:sldIdLst>"
                                         "</p:presentation>")
                              .arg(presentationNamespaces, slideIds))});
    parts.push_back({"ppt/_rels/presentation.xml.rels", Relationships(presentationRelationships)});
    return ZipOf(parts);
}

// Every entry gets a notes frame, and a null entry gives an empty text box. The notes are the last
// arg, so % markers in them stay literal.
QByteArray OdpOf(const QStringList& notes) {
    QString pages;
    for (int index = 0; index < notes.size(); ++index) {
        pages += QStringLiteral(
                     "<draw:page draw:name=\"page%1\"><draw:frame><draw:text-box><text:p>Slide "
                     "text</text:p></draw:text-box></draw:frame><presentation:notes>"
                     "<draw:page-thumbnail presentation:class=\"page\"/>"
                     "<draw:frame presentation:class=\"notes\"><draw:text-box>%2</draw:text-box>"
                     "</draw:frame></presentation:notes></draw:page>")
                     .arg(index + 1)
                     .arg(notes[index]);
    }
    return ZipOf(
        {{"mimetype", "application/vnd.oasis.opendocument.presentation"},
         {"META-INF/manifest.xml", OdfManifest()},
         {"content.xml", Utf8(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                             "<office:document-content %1><office:body>"
                                             "<office:presentation>%2</office:presentation>"
                                             "</office:body></office:document-content>")
                                  .arg(kOdfNamespaces, pages))}});
}

// Resolution 72 makes one unit a point. Each page's lines start at baseline 60 and step down by
// 30, so "A\nB" draws A at y 60 and B at y 90, both at x 60. Lines are never wrapped or carried to
// another page.
QByteArray PdfOf(const QStringList& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.setFont(QFont("DejaVu Sans", 14));
        for (int index = 0; index < pages.size(); ++index) {
            if (index > 0) writer.newPage();
            int y = 60;
            for (const QString& line : pages[index].split(u'\n')) {
                painter.drawText(60, y, line);
                y += 30;
            }
        }
    }
    return buffer.data();
}

QByteArray ZipBombOf(qint64 unpackedBytes, bool lyingSize) {
    const QByteArray head =
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
        "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>";
    const QByteArray blanks(1 << 20, ' ');
    z_stream stream{};
    // Negative window bits give raw deflate data with no zlib header or trailer, the form a zip
    // entry stores.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(4 << 20, '\0');
    // Deflates one input into the 4 MiB `out` buffer and returns only the bytes produced by this
    // call.
    const auto deflateChunk = [&](const QByteArray& input, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        return out.left(out.size() - stream.avail_out);
    };
    // Z_FULL_FLUSH byte-aligns the output and resets the history, so later blocks never refer back
    // past the flush. That lets one compressed megabyte be appended again and again. The first
    // megabyte is kept apart, and only the second's bytes are repeated.
    QByteArray compressed = deflateChunk(head, Z_FULL_FLUSH);
    const QByteArray first = deflateChunk(blanks, Z_FULL_FLUSH);
    const QByteArray repeated = deflateChunk(blanks, Z_FULL_FLUSH);
    compressed += first;
    // Counts whole megabytes only. For 3 MiB, (3,145,728 − head size) >> 20 = 2, so the stream is
    // first plus one copy of repeated, and it unpacks to the head plus 2 MiB, a little under the
    // request.
    const qint64 megabytes = (unpackedBytes - head.size()) >> 20;
    for (qint64 i = 1; i < megabytes; ++i) compressed += repeated;
    compressed += deflateChunk(QByteArray(), Z_FINISH);
    deflateEnd(&stream);

    // The CRC of the whole unpacked text is found without building the text: the head's CRC is
    // extended once per megabyte with crc32_combine and the CRC of one blank megabyte.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.constData()), head.size());
    const uLong blanksCrc =
        crc32(0, reinterpret_cast<const Bytef*>(blanks.constData()), blanks.size());
    for (qint64 i = 0; i < megabytes; ++i) crc = crc32_combine(crc, blanksCrc, blanks.size());
    const qint64 size = head.size() + megabytes * blanks.size();

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    zip.setAutoClose(false);
    zip.open(QuaZip::mdCreate);
    QuaZipFile file(&zip);
    QuaZipNewInfo info("word/document.xml");
    // The entry is opened raw, so QuaZip stores the pre-deflated bytes as they are and records the
    // given CRC and this size instead of computing them.
    info.uncompressedSize = lyingSize ? 1000 : static_cast<ulong>(size);
    file.open(QIODevice::WriteOnly, info, nullptr, static_cast<quint32>(crc), Z_DEFLATED,
              Z_BEST_COMPRESSION, true);
    file.write(compressed);
    file.close();
    zip.close();
    return buffer.data();
}

// a0 is five characters and each level holds ten references to the level below, so a1 expands to
// 50 characters and a10, used once in the text, to 5 × 10^10. The zip holds only
// word/document.xml.
QByteArray EntityBombDocx() {
    QString entities = "<!ENTITY a0 \"laugh\">";
    for (int level = 1; level <= 10; ++level) {
        QString expansion;
        for (int i = 0; i < 10; ++i) expansion += QStringLiteral("&a%1;").arg(level - 1);
        entities += QStringLiteral("<!ENTITY a%1 \"%2\">").arg(level).arg(expansion);
    }
    const QString document =
        QStringLiteral(
            "<?xml version=\"1.0\"?><!DOCTYPE w:document [%1]><w:document %2><w:body>"
            "<w:p><w:r><w:t>&a10;</w:t></w:r></w:p></w:body></w:document>")
            .arg(entities, kWordNamespaces);
    return ZipOf({{"word/document.xml", Utf8(document)}});
}

// The standard security handler, revision 2: the owner and user keys below match no empty
// password, so a reader must ask for one.
QByteArray PasswordPdf() {
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    // Numbers objects from 1 in call order and records each one's byte offset for the
    // cross-reference table. The four calls give objects 1 to 4, and object 4 is the encryption
    // dictionary that the trailer names.
    const auto object = [&](const QByteArray& body) {
        offsets.push_back(pdf.size());
        pdf +=
            QByteArray::number(static_cast<int>(offsets.size())) + " 0 obj\n" + body + "\nendobj\n";
    };
    const QByteArray key32 = QByteArray(32, '\x5A').toHex();
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    object("<< /Filter /Standard /V 1 /R 2 /O <" + key32 + "> /U <" + key32 + "> /P -4 >>");
    const qsizetype xref = pdf.size();
    // Five entries: the free entry 0 plus the four objects. Each is a 20-byte line of a ten-digit
    // offset, a generation and n, matching /Size 5.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // startxref gives the byte offset where "xref" begins. The standard handler's key computation
    // uses the first string of /ID, so the trailer must carry one.
    pdf +=
        "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
        "<0123456789ABCDEF0123456789ABCDEF>] >>\nstartxref\n" +
        QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
