#pragma once

#include "documents/document_reader.h"

// PdfReader
// A PDF's text, read with Poppler: the text only, as a PDF keeps no paragraphs, colours or
// emphasis that could be read back reliably. Each page's lines in reading order; pages are
// separated by an empty line. A PDF a password locks is refused, and so are pages past
// kMostPdfPages.
class PdfReader : public DocumentReader {
public:
    std::vector<DocumentRun> Read(QIODevice& device) const override;
};
