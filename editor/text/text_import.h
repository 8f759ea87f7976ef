#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "script/lookup_tables.h"

class QTextBlock;
class QTextFragment;

// DecodeText()
// A text file's characters: UTF-8 (a leading byte order mark dropped) when the bytes are valid
// UTF-8, otherwise Windows-1252 (DecodeWindows1252()), which maps every byte to a character, so
// nothing is lost. Line breaks (CR LF, CR, LF) become "\n".
//   "Gr\xC3\xBC\xC3\x9F" -> "Grüß", "Gr\xFC\xDF" -> "Grüß", "\x93a\x94" -> "“a”",
//   "a\r\nb\rc" -> "a\nb\nc"
QString DecodeText(const QByteArray& bytes);

// A stretch of imported text that is bold, italic, both or neither, in its own colour or
// (nullopt) the font colour.
struct ImportedRun {
    QString text;
    bool bold = false;
    bool italic = false;
    std::optional<TColor> color = std::nullopt;

    bool operator==(const ImportedRun&) const = default;
};

// PlainTextRuns()
// A plain text as one run (none when it is empty).
std::vector<ImportedRun> PlainTextRuns(const QString& text);

// MarkdownRuns()
// The text of a Markdown document in runs: strong text is bold, emphasis italic; markup
// characters go, paragraphs and headings are kept apart by an empty line, list items stay on
// lines of their own with their bullet or number, and headings are bold.
//   "# Title\n\nSay **hi** *now*.\n"
//   -> {"Title", bold}, {"\n\nSay ", plain}, {"hi", bold}, {" ", plain}, {"now", italic},
//      {".", plain}
std::vector<ImportedRun> MarkdownRuns(const QString& markdown);

// Whether a file is imported as Markdown rather than as plain text, by its name.
bool IsMarkdownFile(const QString& fileName);
// Whether a file is a text to import rather than a script to load, by its name.
bool IsImportedTextFile(const QString& fileName);

// The marker a block of a list starts with in plain text: its number, or a bullet, and a blank.
//   "1. ", "\u2022 "
QString ListItemMarker(const QTextBlock& block);
// A fragment's characters as plain text: a line break inside a paragraph becomes "\n", and
// images, which a script cannot show, are left out.
QString FragmentText(const QTextFragment& fragment);
