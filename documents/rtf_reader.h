#pragma once

#include "documents/document_reader.h"

// RtfReader
// Rich Text Format, read by a small reader of its own: the subset a script keeps is small
// (text, colour table, \b, \i, paragraphs, tabs, tables, list texts, Unicode), and Debian has
// no maintained library that reads RTF into runs. Everything else is a group to skip: fonts,
// pictures, objects, headers, footers, footnotes, comments, fields' codes, and every group
// marked \* that it does not know. Tracked deletions (\deleted) and hidden text (\v) are left
// out; insertions are kept. Bytes outside Unicode escapes are read as Windows-1252.
class RtfReader : public DocumentReader {
public:
    std::vector<DocumentRun> Read(QIODevice& device) const override;
};
