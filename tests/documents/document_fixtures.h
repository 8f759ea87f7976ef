#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Documents made at test time from their parts, as word processors write them.

using ZipParts = std::vector<std::pair<QString, QByteArray>>;

// A zip of the parts, deflated; with a password, each entry is encrypted with it.
QByteArray ZipOf(const ZipParts& parts, const char* password = nullptr);

// A .docx whose body (inside <w:body>) is `body`; styles and numbering, when given, are the
// children of <w:styles> and <w:numbering>.
QByteArray DocxOf(const QString& body, const QString& styles = {}, const QString& numbering = {});

// An .odt whose text (inside <office:text>) is `text`, with automatic styles (children of
// <office:automatic-styles> in content.xml) and named ones (of <office:styles> in styles.xml).
QByteArray OdtOf(const QString& text, const QString& automaticStyles = {},
                 const QString& styles = {});

// A .pptx of one slide per entry; each entry holds the <a:p> paragraphs of its notes, or is
// null for a slide without notes.
QByteArray PptxOf(const QStringList& notes);

// An .odp of one slide per entry; each entry holds the <text:p> paragraphs of its notes.
QByteArray OdpOf(const QStringList& notes);

// A PDF of one page per entry, each line of an entry a line of text, made by Qt's PDF writer.
QByteArray PdfOf(const QStringList& pages);

// ZipBombOf()
// A .docx whose word/document.xml unpacks to `unpackedBytes` bytes of blanks after its opening
// tags, from a few bytes per megabyte: each megabyte deflates, after a full flush, to the same
// bytes, which are repeated. With `lyingSize`, the zip declares a size of 1,000 bytes.
QByteArray ZipBombOf(qint64 unpackedBytes, bool lyingSize);

// A .docx whose body declares and uses nested entities that expand to gigabytes.
QByteArray EntityBombDocx();

// A PDF that asks for a password before it shows anything.
QByteArray PasswordPdf();
