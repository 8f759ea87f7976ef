#pragma once

#include "documents/document_reader.h"

// DocxReader
// Word's .docx (also Google Docs' download): the text of word/document.xml with each run's
// colour, bold and italic as its styles and its own properties give them. Paragraphs are lines,
// list items keep their bullet or number (word/numbering.xml), headings are bold, a table row
// is a line with its cells separated by tabs. Tracked insertions are kept; tracked deletions,
// comments, hidden text, fields' codes, footnotes, images and text boxes are left out.
class DocxReader : public DocumentReader {
public:
    std::vector<DocumentRun> Read(QIODevice& device) const override;
};
