/*
 * Turns imported plain or Markdown text into bold and italic runs. MarkdownRuns lets QTextDocument
 * parse the Markdown, then walks its blocks and fragments, joining blocks with line breaks. Every
 * piece goes through Append, which merges neighbours of equal style.
 */
#include "editor/text/text_import.h"

#include <QFileInfo>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include "editor/text/legacy_encoding.h"

namespace {

void Append(std::vector<ImportedRun>& runs, const QString& text, bool bold, bool italic) {
    // Empty pieces add no run, so an empty text gives none at all.
    if (text.isEmpty()) return;
    // Only bold and italic are compared; the runs made here carry no colour.
    if (!runs.empty() && runs.back().bold == bold && runs.back().italic == italic) {
        runs.back().text += text;
    } else {
        runs.push_back({text, bold, italic});
    }
}

bool InSameList(const QTextBlock& a, const QTextBlock& b) {
    return a.textList() != nullptr && a.textList() == b.textList();
}

}  // namespace

QString ListItemMarker(const QTextBlock& block) {
    const QTextList* list = block.textList();
    // The block must be in a list, as `list` is used unchecked; bulleted styles give "• ", the
    // others the list's own item text, such as "1.", plus a blank.
    switch (list->format().style()) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            return QStringLiteral("\u2022 ");
        default:
            return list->itemText(block) + u' ';
    }
}

QString FragmentText(const QTextFragment& fragment) {
    QString text = fragment.text();
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString DecodeText(const QByteArray& bytes) {
    QString text = IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
    if (text.startsWith(QChar::ByteOrderMark)) text.remove(0, 1);
    // CR LF first, so that a pair becomes one "\n" and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

std::vector<ImportedRun> PlainTextRuns(const QString& text) {
    std::vector<ImportedRun> runs;
    Append(runs, text, false, false);
    return runs;
}

std::vector<ImportedRun> MarkdownRuns(const QString& markdown) {
    QTextDocument document;
    document.setMarkdown(markdown);
    std::vector<ImportedRun> runs;
    QTextBlock previous;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (previous.isValid()) {
            // Items of one list are one break apart; any other neighbouring blocks get an empty
            // line between them.
            Append(runs, InSameList(previous, block) ? "\n" : "\n\n", false, false);
        }
        const bool heading = block.blockFormat().headingLevel() > 0;
        if (block.textList() != nullptr) Append(runs, ListItemMarker(block), heading, false);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            // Heading text, its list marker included, is bold whatever its format; elsewhere
            // demi-bold or heavier counts as bold.
            const bool bold = heading || format.fontWeight() >= QFont::DemiBold;
            Append(runs, FragmentText(fragment), bold, format.fontItalic());
        }
        previous = block;
    }
    return runs;
}

bool IsMarkdownFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == "md" || suffix == "markdown";
}

bool IsImportedTextFile(const QString& fileName) {
    return IsMarkdownFile(fileName) || QFileInfo(fileName).suffix().toLower() == "txt";
}
