#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "documents/document_runs.h"

class QIODevice;

// DocumentReader
// Reads one format of document into runs. `device` is open for reading and can seek (a file,
// or a buffer in the tests). Throws DocumentError with a message for the user when the document
// is damaged, protected, or past a bound of document_limits.h.
class DocumentReader {
public:
    virtual ~DocumentReader() = default;
    virtual std::vector<DocumentRun> Read(QIODevice& device) const = 0;
};

// The suffixes (without the dot, lower case) of the documents ReaderFor() reads:
//   "docx", "odt", "rtf", "pdf", "pptx", "odp"
QStringList DocumentSuffixes();

// Whether a file is a document to import, by its name ("Talk.DOCX" is).
bool IsDocumentFile(const QString& fileName);

// The reader for a file by its name's suffix; nullptr when it names no document.
std::unique_ptr<DocumentReader> ReaderFor(const QString& fileName);

// ReadDocument()
// The runs of the document file. Throws DocumentError naming the problem when the file cannot
// be read, is larger than kLargestDocumentFile, or its reader refuses it.
std::vector<DocumentRun> ReadDocument(const QString& fileName);

// ReadDocumentBytes()
// The same for a document held in memory, read as a file named `fileName` would be.
std::vector<DocumentRun> ReadDocumentBytes(const QString& fileName, const QByteArray& bytes);
