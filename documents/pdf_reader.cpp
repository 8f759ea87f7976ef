/*
 * Reads a PDF's text page by page with Poppler, after refusing a file it cannot load, a locked one
 * or one with too many pages. Each page's text goes to a RunCollector as its own paragraph, behind
 * an empty one.
 */
#include "documents/pdf_reader.h"

#include <poppler-qt6.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QRectF>

#include "documents/document_error.h"
#include "documents/document_limits.h"

namespace {

// Poppler reports every flaw of a damaged file on the standard error; what matters reaches
// the user as the document's refusal.
void IgnorePopplerMessage(const QString&, const QVariant&) {}

}  // namespace

std::vector<DocumentRun> PdfReader::Read(QIODevice& device) const {
    // Set on every read, before loading, so messages about a damaged file are silenced too.
    Poppler::setDebugErrorFunction(IgnorePopplerMessage, QVariant());
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::loadFromData(device.readAll());
    if (!document) throw DocumentError(DamagedDocumentMessage());
    if (document->isLocked()) throw DocumentError(PasswordProtectedMessage());
    // Checked before any page's text is read.
    if (document->numPages() > kMostPdfPages) {
        throw DocumentError(
            QCoreApplication::translate(
                "DocumentReader", "The PDF has more than %1 pages, more than a script can hold.")
                .arg(kMostPdfPages));
    }
    RunCollector out;
    for (int index = 0; index < document->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        // A page Poppler cannot give is skipped with no paragraph of its own.
        if (!page) continue;
        // A null rectangle asks for the whole page's text.
        QString text = page->text(QRectF());
        // Windows and old Mac line ends both become "\n", and form feeds are dropped.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        text.remove(QChar(u'\f'));
        out.StartParagraph();
        out.StartParagraph();
        out.Add(text.trimmed(), DocumentStyle{});
    }
    return out.Take();
}
