#pragma once

#include "documents/document_reader.h"

// OdfReader
// OpenDocument: an .odt's text, or an .odp's speaker notes. The text of content.xml with each
// span's colour, bold and italic as its styles (styles.xml, and content.xml's own) give them;
// paragraphs are lines, list items keep their bullet or number, headings are bold, a table row
// is a line with its cells separated by tabs. Tracked insertions are kept; tracked deletions,
// comments, notes, images and frames are left out. Of a presentation only the notes are read:
// one paragraph per slide, opened by its marker (SlideMarker()).
class OdfReader : public DocumentReader {
public:
    enum class Kind { kText, kPresentationNotes };
    explicit OdfReader(Kind kind) : m_kind(kind) {}

    std::vector<DocumentRun> Read(QIODevice& device) const override;

private:
    Kind m_kind;
};
