#pragma once

#include "documents/document_reader.h"

// PptxReader
// PowerPoint's .pptx: the speaker notes of each slide in the slides' order, one paragraph per
// slide opened by its marker (SlideMarker()), with each run's colour, bold and italic and the
// notes' bullets. The slides' own text, pictures and comments are left out.
class PptxReader : public DocumentReader {
public:
    std::vector<DocumentRun> Read(QIODevice& device) const override;
};
