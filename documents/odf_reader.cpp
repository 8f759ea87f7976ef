/*
 * Turns an OpenDocument package into document runs. Read() refuses an encrypted package and fills
 * one OdfStyles with styles.xml's named styles. OdfWalk then reads content.xml: its automatic
 * styles go into the same table, and its body is walked either as text or, for a presentation, as
 * each page's notes. The walk recurses through blocks, lists, tables and spans, carrying resolved
 * text properties down and handing text to a RunCollector. Its fields track list numbering, the
 * current table cell and whether the next paragraph continues a slide marker's line.
 */
#include "documents/odf_reader.h"

#include <QSet>

#include "documents/document_error.h"
#include "documents/odf_styles.h"
#include "documents/slide_markers.h"
#include "documents/xml_parts.h"
#include "documents/zip_package.h"

namespace {

// Elements of a paragraph whose content is part of its text: spans, links and fields.
const QSet<QString> kTransparent = {"span",
                                    "a",
                                    "meta",
                                    "ruby",
                                    "ruby-base",
                                    "date",
                                    "time",
                                    "page-number",
                                    "page-count",
                                    "author-name",
                                    "author-initials",
                                    "title",
                                    "subject",
                                    "chapter",
                                    "file-name",
                                    "user-defined",
                                    "variable-get",
                                    "sequence",
                                    "sequence-ref",
                                    "bookmark-ref",
                                    "reference-ref",
                                    "sender-firstname",
                                    "sender-lastname",
                                    "description",
                                    "keywords"};

// White space in OpenDocument's text collapses to one blank, as in HTML; <text:s/> keeps more.
//   "Say \n   hi" -> "Say hi"
QString Collapsed(const QString& text) {
    // Each run of blanks, newlines, tabs and carriage returns becomes one blank, a leading one
    // included; the state starts afresh with each call, so adjacent text items are collapsed
    // separately.
    QString collapsed;
    collapsed.reserve(text.size());
    bool blank = false;
    for (const QChar character : text) {
        const bool space =
            character == u' ' || character == u'\n' || character == u'\t' || character == u'\r';
        if (!space) {
            collapsed += character;
        } else if (!blank) {
            collapsed += u' ';
        }
        blank = space;
    }
    return collapsed;
}

class OdfWalk {
public:
    explicit OdfWalk(OdfStyles& styles) : m_styles(styles) {}

    std::vector<DocumentRun> Walk(XmlPart& part, OdfReader::Kind kind) {
        // The first child is the root element; without it nothing is collected.
        if (!part.NextChild()) return m_out.Take();  // <office:document-content>
        while (part.NextChild()) {
            // Automatic styles are read as they are met, so only those that come before the body
            // apply to it.
            if (part.Name() == u"automatic-styles") {
                m_styles.Read(part);
            } else if (part.Name() == u"body") {
                Body(part, kind);
            } else {
                part.Skip();
            }
        }
        return m_out.Take();
    }

private:
    void Body(XmlPart& part, OdfReader::Kind kind) {
        while (part.NextChild()) {
            // Only the body kind matching the reader's Kind is walked; the other is skipped whole.
            if (part.Name() == u"text" && kind == OdfReader::Kind::kText) {
                Block(part);
            } else if (part.Name() == u"presentation" &&
                       kind == OdfReader::Kind::kPresentationNotes) {
                Slides(part);
            } else {
                part.Skip();
            }
        }
    }

    void Slides(XmlPart& part) {
        // Slide numbers count every page in order, whether or not it has notes.
        int slide = 0;
        while (part.NextChild()) {
            if (part.Name() != u"page") {
                part.Skip();
                continue;
            }
            m_out.StartParagraph();
            m_out.StartParagraph();
            m_out.Add(SlideMarker(++slide), DocumentStyle{});
            // The first notes paragraph or row then joins the marker's paragraph instead of
            // opening another.
            m_firstNoteParagraph = true;
            while (part.NextChild()) {
                if (part.Name() == u"notes") {
                    Notes(part);
                } else {
                    part.Skip();
                }
            }
        }
    }

    // The notes page holds a picture of the slide and the frame of the notes' text.
    void Notes(XmlPart& part) {
        while (part.NextChild()) {
            // Only the frame of class "notes" holds text to keep; the slide's picture frame is
            // skipped.
            if (part.Name() == u"frame" && part.Attribute(u"class") == u"notes") {
                while (part.NextChild()) {
                    if (part.Name() == u"text-box") {
                        Block(part);
                    } else {
                        part.Skip();
                    }
                }
            } else {
                part.Skip();
            }
        }
    }

    void Block(XmlPart& part) {
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"p" || name == u"h") {
                Paragraph(part, name == u"h");
            } else if (name == u"list") {
                List(part);
            } else if (name == u"table") {
                Table(part);
            } else if (name == u"section") {
                // Sections are read as plain blocks, their paragraphs in line with the rest.
                Block(part);
            } else {
                part.Skip();  // tracked deletions, frames, indexes' templates
            }
        }
    }

    void StartParagraph() {
        // In a cell the first paragraph adds nothing and each later one adds a blank in the last
        // style, so a cell stays on its row's line: three paragraphs "a", "b", "c" give "a b c".
        if (m_cell >= 0) {
            if (m_cell++ > 0) m_out.Add(QStringLiteral(" "), m_last);
        } else if (m_firstNoteParagraph) {
            m_firstNoteParagraph = false;
        } else {
            m_out.StartParagraph();
        }
    }

    void Paragraph(XmlPart& part, bool heading) {
        StartParagraph();
        OdfTextProperties properties = m_styles.Properties(part.Attribute(u"style-name"));
        // A list item's marker goes before its first paragraph only, in that paragraph's style,
        // heading bold included.
        if (!m_pendingMarker.isEmpty()) {
            Add(m_pendingMarker, Styled(properties, heading));
            m_pendingMarker.clear();
        }
        Spans(part, properties, heading);
    }

    DocumentStyle Styled(const OdfTextProperties& properties, bool heading) const {
        DocumentStyle style = properties.Style();
        // Heading paragraphs are bold whatever their style says; other paragraphs keep their
        // style's bold.
        style.bold = style.bold || heading;
        return style;
    }

    void Spans(XmlPart& part, const OdfTextProperties& properties, bool heading) {
        // A hidden style drops the text and every element inside this paragraph or span.
        const bool hidden = properties.hidden.value_or(false);
        const DocumentStyle style = Styled(properties, heading);
        for (XmlPart::Item item = part.Next(); item != XmlPart::Item::kEnd; item = part.Next()) {
            if (item == XmlPart::Item::kText) {
                if (!hidden) Add(Collapsed(part.ItemText()), style);
                continue;
            }
            const QString name = part.Name().toString();
            if (hidden) {
                part.Skip();
            } else if (name == u"s") {
                // A missing or zero count gives one blank; counts are capped at 1000.
                const int count = std::clamp(part.Attribute(u"c").toInt(), 1, 1000);
                Add(QString(count, u' '), style);
                part.Skip();
            } else if (name == u"tab") {
                Add(QStringLiteral("\t"), style);
                part.Skip();
            } else if (name == u"line-break") {
                m_out.LineBreak();
                part.Skip();
            } else if (name == u"span") {
                // A span's own style lies over the properties it is nested in, so a bold the span
                // leaves unset keeps the paragraph's.
                Spans(part, properties.Under(m_styles.Properties(part.Attribute(u"style-name"))),
                      heading);
            } else if (kTransparent.contains(name)) {
                // Links, fields and the like pass their content through with the enclosing
                // properties.
                Spans(part, properties, heading);
            } else {
                part.Skip();  // comments, notes, frames, the marks of tracked changes
            }
        }
    }

    void List(XmlPart& part) {
        // Nested lists take their markers from the outermost list's style at their own level; a
        // nested list's own style name is not used.
        const QString ownStyle = part.Attribute(u"style-name");
        const bool outer = m_listLevel == 0;
        if (outer) m_listStyle = ownStyle;
        // Numbering restarts at an outer list unless it continues an earlier one by either
        // attribute.
        if (outer && part.Attribute(u"continue-numbering") != u"true" &&
            !part.HasAttribute(u"continue-list")) {
            m_counters.fill(0);
        }
        ++m_listLevel;
        // Each nested list starts its level's count from zero; items of the outer list are at
        // level 1.
        if (m_listLevel < static_cast<int>(m_counters.size())) m_counters[m_listLevel] = 0;
        while (part.NextChild()) {
            if (part.Name() == u"list-item" || part.Name() == u"list-header") {
                if (part.Name() == u"list-item") m_pendingMarker = NextMarker();
                // A list header gets no marker; clearing after the item keeps a marker no
                // paragraph used from reaching the next paragraph.
                Block(part);
                m_pendingMarker.clear();
            } else {
                part.Skip();
            }
        }
        --m_listLevel;
    }

    QString NextMarker() {
        // Levels past 10 share the last counter; the counter is raised first, so the first item is
        // number 1.
        const int level = std::min(m_listLevel, static_cast<int>(m_counters.size()) - 1);
        return m_styles.ListMarker(m_listStyle, level, ++m_counters[level]);
    }

    void Table(XmlPart& part) {
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"table-row") {
                Row(part);
            } else if (name == u"table-header-rows" || name == u"table-rows" ||
                       name == u"table-row-group") {
                // Header rows and row groups are walked like the table itself, their rows in
                // order.
                Table(part);
            } else {
                part.Skip();
            }
        }
    }

    void Row(XmlPart& part) {
        // A row opens its own paragraph, except inside a cell of an outer table, where a nested
        // row stays in line, or right after a slide marker.
        if (m_cell < 0 && !m_firstNoteParagraph) m_out.StartParagraph();
        m_firstNoteParagraph = false;
        const int outerCell = m_cell;
        bool firstCell = true;
        while (part.NextChild()) {
            if (part.Name() != u"table-cell") {
                part.Skip();  // covered cells of a merged one
                continue;
            }
            // Cells are separated by a tab in the style of the text before it.
            if (!firstCell) m_out.Add(QStringLiteral("\t"), m_last);
            firstCell = false;
            m_cell = 0;
            Block(part);
        }
        // Restoring the outer cell's count lets the enclosing cell's later paragraphs keep their
        // blanks.
        m_cell = outerCell;
    }

    void Add(const QString& text, const DocumentStyle& style) {
        m_out.Add(text, style);
        // Remembered so the tabs and blanks between cells and cell paragraphs take the last text's
        // style.
        m_last = style;
    }

    OdfStyles& m_styles;
    RunCollector m_out;
    DocumentStyle m_last;
    QString m_pendingMarker;
    QString m_listStyle;
    // Item counts per list level, indexed by m_listLevel; index 0 is never used for a marker.
    std::array<int, 11> m_counters{};
    int m_listLevel = 0;
    int m_cell = -1;  // paragraphs so far in the current cell; -1 outside tables
    // True between a slide marker and the first notes paragraph or row.
    bool m_firstNoteParagraph = false;
};

bool IsEncrypted(ZipPackage& package) {
    const std::optional<QByteArray> manifest =
        package.Part(QStringLiteral("META-INF/manifest.xml"));
    // A manifest naming any encryption data marks the package as encrypted; no manifest means it
    // is not.
    return manifest && manifest->contains("encryption-data");
}

}  // namespace

std::vector<DocumentRun> OdfReader::Read(QIODevice& device) const {
    ZipPackage package(device);
    if (IsEncrypted(package)) throw DocumentError(PasswordProtectedMessage());
    OdfStyles styles;
    // styles.xml may be absent; of it only <office:styles> is read, its automatic styles being
    // skipped.
    if (const std::optional<QByteArray> stylesXml = package.Part(QStringLiteral("styles.xml"))) {
        XmlPart part(*stylesXml);
        if (part.NextChild()) {  // <office:document-styles>
            while (part.NextChild()) {
                if (part.Name() == u"styles") {
                    styles.Read(part);
                } else {
                    part.Skip();
                }
            }
        }
    }
    XmlPart content(package.RequiredPart(QStringLiteral("content.xml")));
    // The same OdfStyles then also receives content.xml's automatic styles, each replacing any
    // earlier style of the same name.
    return OdfWalk(styles).Walk(content, m_kind);
}
