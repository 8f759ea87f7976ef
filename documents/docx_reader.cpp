/*
 * Walks word/document.xml as a tree of XmlPart children and writes its text through a
 * RunCollector. Block() handles containers, while the paragraph methods resolve each paragraph's
 * style, heading flag and list membership. Run() resolves each run's look from the paragraph
 * style, the character style and the run's own properties. Table rows become lines with cells
 * joined by tabs, and m_cellParagraphs and m_last carry state between these steps.
 */
#include "documents/docx_reader.h"

#include <QSet>

#include "documents/docx_numbering.h"
#include "documents/docx_styles.h"
#include "documents/xml_parts.h"
#include "documents/zip_package.h"

namespace {

// Elements whose content is part of the text around them: insertions, links, content controls.
const QSet<QString> kTransparent = {"ins",        "moveTo",    "hyperlink", "smartTag", "sdt",
                                    "sdtContent", "customXml", "fldSimple", "dir",      "bdo"};

struct Paragraph {
    QString style;
    QString numId;
    int level = 0;
    bool heading = false;
};

class DocxWalk {
public:
    DocxWalk(DocxStyles styles, DocxNumbering numbering)
        : m_styles(std::move(styles)), m_numbering(std::move(numbering)) {}

    std::vector<DocumentRun> Walk(XmlPart& part) {
        // Block() on the root descends into body, so the walk reaches the paragraphs and tables.
        if (part.NextChild()) Block(part);  // <w:document>
        return m_out.Take();
    }

private:
    // The body, a cell, or any element holding paragraphs and tables.
    void Block(XmlPart& part) {
        while (part.NextChild()) {
            const QString name = part.Name().toString();
            if (name == u"p") {
                BlockParagraph(part);
            } else if (name == u"tbl") {
                Table(part);
            } else if (name == u"body" || kTransparent.contains(name)) {
                Block(part);
            } else {
                part.Skip();
            }
        }
    }

    void BlockParagraph(XmlPart& part) {
        // Outside a table each paragraph starts a line. Inside a cell the first paragraph adds
        // nothing, and each later one adds a space in the previous text's style, so it merges into
        // that run.
        if (m_cellParagraphs < 0) {
            m_out.StartParagraph();
        } else if (m_cellParagraphs++ > 0) {
            // Paragraphs of a cell stay on the row's line.
            m_out.Add(QStringLiteral(" "), m_last);
        }
        ParagraphBody(part);
    }

    void Table(XmlPart& part) {
        while (part.NextChild()) {
            if (part.Name() == u"tr") {
                Row(part);
            } else {
                part.Skip();
            }
        }
    }

    void Row(XmlPart& part) {
        // Each row is one line; m_cellParagraphs is saved and restored so a table nested in a cell
        // leaves the outer cell's paragraph count as it was.
        m_out.StartParagraph();
        const int outerCell = m_cellParagraphs;
        bool firstCell = true;
        while (part.NextChild()) {
            if (part.Name() != u"tc") {
                part.Skip();
                continue;
            }
            // The tab takes the previous text's style so it joins that run rather than starting
            // one.
            if (!firstCell) m_out.Add(QStringLiteral("\t"), m_last);
            firstCell = false;
            m_cellParagraphs = 0;
            Block(part);
        }
        m_cellParagraphs = outerCell;
    }

    void ParagraphBody(XmlPart& part) {
        Paragraph paragraph;
        while (part.NextChild()) {
            const QString name = part.Name().toString();
            if (name == u"pPr") {
                paragraph = Properties(part);
                // The marker is added as soon as pPr is read, so it comes before the text of the
                // runs that follow.
                Marker(paragraph);
            } else if (name == u"r") {
                Run(part, paragraph);
            } else if (kTransparent.contains(name)) {
                RunsIn(part, paragraph);
            } else {
                part.Skip();
            }
        }
    }

    void RunsIn(XmlPart& part, const Paragraph& paragraph) {
        while (part.NextChild()) {
            const QString name = part.Name().toString();
            if (name == u"r") {
                Run(part, paragraph);
            } else if (name == u"p") {
                // A content control may hold whole paragraphs.
                BlockParagraph(part);
            } else if (kTransparent.contains(name)) {
                RunsIn(part, paragraph);
            } else {
                part.Skip();
            }
        }
    }

    Paragraph Properties(XmlPart& part) {
        Paragraph paragraph;
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"pStyle") {
                paragraph.style = part.Attribute(u"val");
                paragraph.heading = m_styles.IsHeading(paragraph.style);
                part.Skip();
            } else if (name == u"outlineLvl") {
                // Any outline level below 9 marks the paragraph as a heading; its runs are then
                // forced bold.
                paragraph.heading = part.Attribute(u"val").toInt() < 9;
                part.Skip();
            } else if (name == u"numPr") {
                while (part.NextChild()) {
                    // A paragraph without ilvl stays at level 0; one without numId gets no marker.
                    if (part.Name() == u"ilvl") paragraph.level = part.Attribute(u"val").toInt();
                    if (part.Name() == u"numId") paragraph.numId = part.Attribute(u"val");
                    part.Skip();
                }
            } else {
                part.Skip();
            }
        }
        return paragraph;
    }

    void Marker(const Paragraph& paragraph) {
        if (paragraph.numId.isEmpty()) return;
        const QString marker = m_numbering.NextMarker(paragraph.numId, paragraph.level);
        DocumentStyle style = m_styles.RunProperties(paragraph.style).Style();
        // The marker takes the paragraph style's run look, made bold for a heading.
        style.bold = style.bold || paragraph.heading;
        m_out.Add(marker, style);
    }

    void Run(XmlPart& part, const Paragraph& paragraph) {
        DocxRunProperties properties = m_styles.RunProperties(paragraph.style);
        DocumentStyle style = properties.Style();
        bool hidden = false;
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"rPr") {
                const DocxRunProperties own = ReadDocxRunProperties(part);
                // Combines the paragraph style's run properties with those of the character style
                // named in rPr and then the run's own; a run without rPr keeps the paragraph
                // style's look.
                properties =
                    properties.Under(m_styles.RunProperties(own.characterStyle)).Under(own);
                style = properties.Style();
                style.bold = style.bold || paragraph.heading;
                hidden = properties.hidden.value_or(false);
                continue;
            }
            // Needed for runs without rPr, whose style came from the paragraph style alone and has
            // not had the heading's bold applied.
            if (paragraph.heading) style.bold = true;
            // Once rPr marks the run hidden, its text, tabs and breaks are all skipped.
            if (hidden) {
                part.Skip();
            } else if (name == u"t") {
                Add(part.Text(), style);
            } else if (name == u"tab") {
                Add(QStringLiteral("\t"), style);
                part.Skip();
            } else if (name == u"br" || name == u"cr") {
                m_out.LineBreak();
                part.Skip();
            } else if (name == u"noBreakHyphen") {
                Add(QStringLiteral("-"), style);
                part.Skip();
            } else {
                part.Skip();  // deleted text, field codes, drawings, notes' references
            }
        }
    }

    // Records the style so a later table tab or cell space can reuse it and merge into this run.
    void Add(const QString& text, const DocumentStyle& style) {
        m_out.Add(text, style);
        m_last = style;
    }

    DocxStyles m_styles;
    DocxNumbering m_numbering;
    RunCollector m_out;
    DocumentStyle m_last;
    int m_cellParagraphs = -1;  // paragraphs so far in the current cell; -1 outside tables
};

}  // namespace

std::vector<DocumentRun> DocxReader::Read(QIODevice& device) const {
    ZipPackage package(device);
    // Only the body is required; missing styles or numbering parts fall back to empty definitions,
    // so paragraphs keep default looks and lists get no markers.
    const QByteArray body = package.RequiredPart(QStringLiteral("word/document.xml"));
    const std::optional<QByteArray> styles = package.Part(QStringLiteral("word/styles.xml"));
    const std::optional<QByteArray> numbering = package.Part(QStringLiteral("word/numbering.xml"));
    DocxWalk walk(styles ? DocxStyles(*styles) : DocxStyles(),
                  numbering ? DocxNumbering(*numbering) : DocxNumbering());
    XmlPart part(body);
    return walk.Walk(part);
}
