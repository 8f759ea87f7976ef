/*
 * Chooses a reader by the lower-cased suffix of the file name and feeds it either an opened file
 * or an in-memory buffer. ReaderFor() returns nullptr for an unknown suffix, which
 * KnownReaderFor() turns into a DocumentError, so both entry points refuse such a name before
 * reading a byte. ReadDocument() also requires that the file opens and is within
 * kLargestDocumentFile before the format reader sees it.
 */
#include "documents/document_reader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "documents/document_error.h"
#include "documents/document_limits.h"
#include "documents/docx_reader.h"
#include "documents/odf_reader.h"
#include "documents/pdf_reader.h"
#include "documents/pptx_reader.h"
#include "documents/rtf_reader.h"

namespace {

// QFileInfo's suffix follows the last dot: "talk.v2.DOCX" gives "docx", and a name without a dot
// matches no reader.
QString SuffixOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().toLower();
}

std::unique_ptr<DocumentReader> KnownReaderFor(const QString& fileName) {
    std::unique_ptr<DocumentReader> reader = ReaderFor(fileName);
    if (!reader) {
        // The message names only the file, not its folder.
        throw DocumentError(
            QCoreApplication::translate("DocumentReader", "%1 is no document that can be imported.")
                .arg(QFileInfo(fileName).fileName()));
    }
    return reader;
}

}  // namespace

QStringList DocumentSuffixes() {
    return {"docx", "odt", "rtf", "pdf", "pptx", "odp"};
}

bool IsDocumentFile(const QString& fileName) {
    return DocumentSuffixes().contains(SuffixOf(fileName));
}

std::unique_ptr<DocumentReader> ReaderFor(const QString& fileName) {
    const QString suffix = SuffixOf(fileName);
    if (suffix == "docx") return std::make_unique<DocxReader>();
    if (suffix == "odt") return std::make_unique<OdfReader>(OdfReader::Kind::kText);
    if (suffix == "odp") return std::make_unique<OdfReader>(OdfReader::Kind::kPresentationNotes);
    if (suffix == "pptx") return std::make_unique<PptxReader>();
    if (suffix == "rtf") return std::make_unique<RtfReader>();
    if (suffix == "pdf") return std::make_unique<PdfReader>();
    return nullptr;
}

std::vector<DocumentRun> ReadDocument(const QString& fileName) {
    const std::unique_ptr<DocumentReader> reader = KnownReaderFor(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DocumentError(QCoreApplication::translate("DocumentReader", "Could not read %1: %2")
                                .arg(fileName, file.errorString()));
    }
    // The size is checked after opening, so a missing file reports the open error, and before
    // reading, so an oversized file costs no memory.
    if (file.size() > kLargestDocumentFile) {
        throw DocumentError(
            QCoreApplication::translate("DocumentReader",
                                        "The document is larger than %1 MB and is not read.")
                .arg(kLargestDocumentFile / 1'000'000));
    }
    return reader->Read(file);
}

std::vector<DocumentRun> ReadDocumentBytes(const QString& fileName, const QByteArray& bytes) {
    const std::unique_ptr<DocumentReader> reader = KnownReaderFor(fileName);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return reader->Read(buffer);
}
