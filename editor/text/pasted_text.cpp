/*
 * Turns clipboard or drop data into styled runs and inserts them into a QTextEdit. RichTextOf
 * parses the richest format offered into a QTextDocument. PastedRuns walks its blocks and
 * fragments, keeps only colour, bold and italic, and merges neighbours of equal style;
 * PlainPastedRuns does the same for plain text. InsertPastedRuns then writes the runs over the
 * selection on top of the caret's format. Colours are checked with IsReadableOn, which compares
 * relative luminances.
 */
#include "editor/text/pasted_text.h"

#include <QFont>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "editor/text/text_import.h"
#include "script/qt_color.h"

namespace {

// The editor's own copies carry this format besides HTML; it is the more exact of the two.
constexpr const char* kQtRichText = "application/x-qrichtext";
constexpr const char* kMarkdown = "text/markdown";

// A run with the same colour, bold and italic as the last one is merged into it, so no two
// neighbouring runs share a style; empty text adds nothing.
void Append(std::vector<TPastedRun>& runs, const QString& text, const TPastedRun& style) {
    if (text.isEmpty()) return;
    if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
        runs.back().italic == style.italic) {
        runs.back().text += text;
        return;
    }
    TPastedRun run = style;
    run.text = text;
    runs.push_back(std::move(run));
}

TPastedRun StyleOf(const QTextCharFormat& format, const TPasteColors& colors) {
    TPastedRun style;
    style.color = colors.fontColor;
    // Without a foreground brush the font colour stays. An own colour replaces it only when kept
    // on request or readable on the back colour.
    if (format.foreground().style() != Qt::NoBrush) {
        const TColor own = ToTColor(format.foreground().color());
        if (colors.keepOwnColors || IsReadableOn(own, colors.backColor)) style.color = own;
    }
    // DemiBold and heavier weights count as bold.
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    return style;
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double LuminanceOf(TColor color) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        // Undoes the sRGB curve: channel 128 gives 0.502, then about 0.216.
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(color)) + 0.7152 * linear(GreenOf(color)) +
           0.0722 * linear(BlueOf(color));
}

}  // namespace

std::unique_ptr<QTextDocument> RichTextOf(const QMimeData& data) {
    auto document = std::make_unique<QTextDocument>();
    // This order sets precedence: the editor's rich text over HTML, HTML over Markdown.
    if (data.hasFormat(kQtRichText)) {
        document->setHtml(QString::fromUtf8(data.data(kQtRichText)));
    } else if (data.hasHtml()) {
        document->setHtml(data.html());
    } else if (data.hasFormat(kMarkdown)) {
        document->setMarkdown(QString::fromUtf8(data.data(kMarkdown)));
    } else {
        return nullptr;
    }
    return document;
}

bool IsCopyFromQtText(const QMimeData& data) {
    return data.hasFormat(QStringLiteral("application/vnd.oasis.opendocument.text"));
}

std::vector<TPastedRun> PastedRuns(const QTextDocument& document, const TPasteColors& colors) {
    std::vector<TPastedRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A document ends in a block of its own after a table: no line of the paste.
        if (block == document.lastBlock() && block.length() <= 1) break;
        const TPastedRun blockStyle = StyleOf(block.charFormat(), colors);
        // The break goes with the text before it, so it makes no run of its own.
        if (block != document.begin()) {
            // The newline takes the previous run's style so that it merges into that run; before
            // any run exists, the block's style is used.
            Append(runs, QStringLiteral("\n"), runs.empty() ? blockStyle : runs.back());
        }
        if (block.textList() != nullptr) Append(runs, ListItemMarker(block), blockStyle);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) {
                Append(runs, FragmentText(fragment), StyleOf(fragment.charFormat(), colors));
            }
        }
    }
    return runs;
}

std::vector<TPastedRun> PlainPastedRuns(const QString& text, const TPastedRun& style) {
    QString plain = text;
    // CR LF is replaced first, or its CR would become a second newline.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    std::vector<TPastedRun> runs;
    Append(runs, plain, style);
    return runs;
}

bool IsReadableOn(TColor color, TColor background) {
    const double a = LuminanceOf(color);
    const double b = LuminanceOf(background);
    // With the lighter luminance on top: black on black gives 0.05 / 0.05 = 1, below 1.5.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 1.5;
}

void InsertPastedRuns(QTextEdit& edit, const std::vector<TPastedRun>& runs) {
    QTextCursor cursor = edit.textCursor();
    const QTextCharFormat atCaret = edit.currentCharFormat();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    for (const TPastedRun& run : runs) {
        // Starting from the caret's format keeps its face and size; underline, strike-out and
        // background are cleared so that only the run's style shows.
        QTextCharFormat format = atCaret;
        format.setForeground(ToQColor(run.color));
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontUnderline(false);
        format.setFontStrikeOut(false);
        format.clearBackground();
        cursor.insertText(run.text, format);
    }
    cursor.endEditBlock();
    // The cursor now sits after the inserted text, which leaves the caret there.
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}
