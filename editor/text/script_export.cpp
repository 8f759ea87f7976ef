/*
 * Turns the control's styled stretches into runs, and runs into Markdown or printed pages.
 * MarkdownOf regroups the runs line by line before emphasising and escaping them. PrintScript has
 * PrintDocument build a QTextDocument, lays it out on the device and paints it one page-high slice
 * at a time with a footer. In ink-friendly printing each run colour passes through InkColor, which
 * darkens it by its Contrast against white.
 */
#include "editor/text/script_export.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include "editor/text/rich_text_control.h"
#include "script/markers.h"
#include "script/qt_color.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
// The contrast a printed colour must reach against white paper; below it InkColor darkens the
// colour.
constexpr double kInkContrast = 4.5;

// The lighter relative luminance plus 0.05 over the darker plus 0.05: 1 for equal colours, 21 for
// black on white, whatever the order of the arguments.
double Contrast(TColor a, TColor b) {
    const auto luminance = [](TColor color) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(RedOf(color)) + 0.7152 * linear(GreenOf(color)) +
               0.0722 * linear(BlueOf(color));
    };
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Markdown's own characters, escaped so that the text reads as it stands.
QString Escaped(const QString& text) {
    QString escaped;
    for (const QChar character : text) {
        // Each backslash, backtick, asterisk, underscore, bracket, hash, angle bracket and bar
        // gets a backslash before it: "a*b" becomes "a\*b".
        if (QStringLiteral("\\`*_[]#<>|").contains(character)) escaped += u'\\';
        escaped += character;
    }
    return escaped;
}

// One line's stretch of a run, with its emphasis around the words and not the blanks.
QString Emphasised(const QString& text, const TPastedRun& run) {
    const QString delimiter = run.bold && run.italic ? QStringLiteral("***")
                              : run.bold             ? QStringLiteral("**")
                              : run.italic           ? QStringLiteral("*")
                                                     : QString();
    const QString words = text.trimmed();
    // Plain runs and stretches of blanks only are written without delimiters, which would
    // otherwise enclose nothing.
    if (delimiter.isEmpty() || words.isEmpty()) return Escaped(text);
    // The blanks trimmed off the front hold no word, so the words first occur right after them: "
    // hot " bold gives "  **hot** ".
    const qsizetype lead = text.indexOf(words);
    return Escaped(text.left(lead)) + delimiter + Escaped(words) + delimiter +
           Escaped(text.mid(lead + words.size()));
}

bool IsMarkerLine(const QString& line) {
    return MarkerSlug(line.toStdString()).has_value();
}

// The script as a document to print: a block per line, marker lines as headings.
std::unique_ptr<QTextDocument> PrintDocument(const std::vector<TPastedRun>& runs,
                                             const PrintLook& look) {
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(look.face, look.pointSize));
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    for (const TPastedRun& run : runs) {
        QTextCharFormat format;
        const TColor color =
            look.colors == PrintColors::kInkFriendly ? InkColor(run.color) : run.color;
        format.setForeground(ToQColor(color));
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        // Each "\n" of a run starts a new block; a run's first line continues the block the
        // previous run ended in.
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) cursor.insertBlock();
            cursor.insertText(lines[i], format);
        }
    }
    // Headings are set only once all the text is in, since a marker line may be made of several
    // runs and only a whole block's text shows that it is one.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!IsMarkerLine(block.text())) continue;
        QTextCursor heading(block);
        QTextBlockFormat blockFormat;
        blockFormat.setHeadingLevel(2);
        blockFormat.setTopMargin(look.pointSize);
        blockFormat.setBottomMargin(look.pointSize / 2.0);
        blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        heading.setBlockFormat(blockFormat);
        heading.select(QTextCursor::BlockUnderCursor);
        QTextCharFormat larger;
        larger.setFontPointSize(look.pointSize * 1.4);
        larger.setFontWeight(QFont::Bold);
        heading.mergeCharFormat(larger);
    }
    return document;
}

}  // namespace

std::vector<TPastedRun> ScriptRuns(const TRichTextControl& control) {
    const QString text = control.Text();
    std::vector<TPastedRun> runs;
    // Each stretch gives one run, its text cut from Text() by the stretch's start and length; only
    // colour, bold and italic carry over.
    for (const TStyleStretch& stretch : control.StyleStretches()) {
        runs.push_back({text.mid(stretch.start, stretch.length), stretch.params.color,
                        stretch.params.bold, stretch.params.italic});
    }
    return runs;
}

QString MarkdownOf(const std::vector<TPastedRun>& runs) {
    // Line by line, each line's stretches with the run they come from.
    std::vector<std::vector<std::pair<QString, const TPastedRun*>>> lines(1);
    for (const TPastedRun& run : runs) {
        const QStringList parts = run.text.split(u'\n');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Each "\n" in a run opens a new line; empty parts are dropped, so a line may hold no
            // stretches and come out as a bare "\n".
            if (i > 0) lines.emplace_back();
            if (!parts[i].isEmpty()) lines.back().push_back({parts[i], &run});
        }
    }
    QString markdown;
    for (const auto& line : lines) {
        QString plain;
        QString formatted;
        for (const auto& [text, run] : line) {
            plain += text;
            formatted += Emphasised(text, *run);
        }
        // A marker line is judged on its plain text and written as one escaped heading, without
        // emphasis; every line, the last included, ends in "\n".
        markdown += IsMarkerLine(plain) ? QStringLiteral("## ") + Escaped(plain) : formatted;
        markdown += u'\n';
    }
    return markdown;
}

TColor InkColor(TColor color) {
    TColor ink = color;
    // Each try scales all three channels of the original colour, by 0.9, then 0.8 and so on,
    // stopping at the first scale that reaches the contrast; a colour no scale darkens enough ends
    // as black.
    for (double scale = 0.9; Contrast(ink, kWhite) < kInkContrast && scale > 0; scale -= 0.1) {
        ink = static_cast<TColor>(RedOf(color) * scale) |
              (static_cast<TColor>(GreenOf(color) * scale) << 8) |
              (static_cast<TColor>(BlueOf(color) * scale) << 16);
    }
    return Contrast(ink, kWhite) < kInkContrast ? 0x000000 : ink;
}

int PrintScript(QPagedPaintDevice& device, const std::vector<TPastedRun>& runs,
                const PrintLook& look) {
    const std::unique_ptr<QTextDocument> document = PrintDocument(runs, look);
    // Laid out at the device's resolution, so that the lines break where they are printed.
    document->documentLayout()->setPaintDevice(&device);
    QPainter painter(&device);
    const QRectF page = painter.viewport();
    // Two lines of the look's point size in device pixels: at 12 points and 300 dpi, 2 × 12 × 300
    // / 72 = 100 pixels.
    const double footer = 2.0 * look.pointSize * device.logicalDpiY() / 72.0;
    const QRectF body(0, 0, page.width(), page.height() - footer);
    document->setPageSize(body.size());
    const int pages = std::max(1, document->pageCount());
    const TColor paper = look.colors == PrintColors::kAsOnStage ? look.backColor : kWhite;
    // A dark paper (contrast above 3 with white) gets a white footer, any other a black one.
    const TColor footColor = Contrast(paper, kWhite) > 3 ? kWhite : 0x000000;
    // The paper is the whole sheet, margins and all; the painter starts inside the margins.
    const QPageLayout layout = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const QRect sheet =
        layout.fullRectPixels(dpi).translated(-layout.paintRectPixels(dpi).topLeft());
    for (int index = 0; index < pages; ++index) {
        if (index > 0) device.newPage();
        painter.fillRect(sheet, ToQColor(paper));
        painter.save();
        // Page `index` shows the document from index × body height on; shifting the painter up by
        // that much brings the slice to the top, and the clip keeps the next page's lines out.
        painter.translate(0, -index * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * body.height(), body.width(), body.height());
        painter.setClipRect(context.clip);
        document->documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setPen(ToQColor(footColor));
        painter.setFont(QFont(look.face, qRound(look.pointSize * 0.8)));
        painter.drawText(
            QRectF(0, body.height(), body.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
            QCoreApplication::translate("ScriptExport", "Page %1 of %2").arg(index + 1).arg(pages));
    }
    return pages;
}
