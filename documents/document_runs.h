#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

#include "script/lookup_tables.h"

// How a stretch of a document's text looks, as far as a script keeps it. A colour the document
// does not give ("automatic", none at all) is nullopt: the importer gives it the font colour.
struct DocumentStyle {
    std::optional<TColor> color;
    bool bold = false;
    bool italic = false;

    bool operator==(const DocumentStyle&) const = default;
};

// A stretch of a document's text in one style. Lines are separated by "\n", cells of a
// table row by "\t".
struct DocumentRun {
    QString text;
    DocumentStyle style;

    bool operator==(const DocumentRun&) const = default;
};

// RunCollector
// Gathers a document's text as the readers walk it: paragraphs become lines, runs of the same
// style merge, and the text is counted, so that a document past kMostCharacters is refused
// (DocumentError) while it is read, not after.
//   StartParagraph(); Add("Say ", plain); Add("hi", bold); StartParagraph(); Add("now", plain)
//   -> {"Say ", plain}, {"hi\n", bold}, {"now", plain}
class RunCollector {
public:
    // A new line for a paragraph, unless it is the first text: the break takes the style of the
    // text before it, so it makes no run of its own.
    void StartParagraph();
    // A break inside a paragraph (Shift+Enter in a word processor).
    void LineBreak();
    void Add(const QString& text, const DocumentStyle& style);
    // The runs, without line breaks at the start and the end of the text.
    std::vector<DocumentRun> Take();

private:
    void Append(const QString& text, const DocumentStyle& style);

    std::vector<DocumentRun> m_runs;
    int64_t m_characters = 0;
    int m_pendingBreaks = 0;  // written when text follows, so no document ends in empty lines
};

// HexColor()
// A colour written as six hex digits, with or without "#"; nullopt for anything else
// ("auto", a theme's name, a short or broken value).
//   HexColor("FF0000") == 0x0000FF (red), HexColor("#00ff00") == 0x00FF00, HexColor("auto") ==
//   nullopt
std::optional<TColor> HexColor(QStringView value);
