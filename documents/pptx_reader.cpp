/*
 * Reads a PowerPoint package's speaker notes. SlideParts() lists the slides in presentation order
 * through presentation.xml's relationships. NotesPartOf() finds each slide's notes part through
 * the slide's own relationships, and a NotesWalk per slide reads the notes' body placeholder into
 * the shared RunCollector. Every slide adds its marker first, so notes follow the marker of their
 * slide and slides without notes still appear.
 */
#include "documents/pptx_reader.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include "documents/document_error.h"
#include "documents/document_limits.h"
#include "documents/slide_markers.h"
#include "documents/xml_parts.h"
#include "documents/zip_package.h"

namespace {

// The namespace of the id attribute by which a slide id names its relationship.
constexpr QStringView kRelationshipsNamespace =
    u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The part a relationship's target names, from the folder of the part that holds it:
//   ("ppt/slides", "../notesSlides/notesSlide1.xml") -> "ppt/notesSlides/notesSlide1.xml"
QString PartPath(const QString& folder, const QString& target) {
    // A leading slash names the part from the package root; otherwise ".." steps are resolved from
    // the folder.
    if (target.startsWith(u'/')) return target.mid(1);
    return QDir::cleanPath(folder + u'/' + target);
}

QString FolderOf(const QString& partName) {
    // A name with no slash has an empty folder.
    return partName.left(std::max<qsizetype>(partName.lastIndexOf(u'/'), 0));
}

QString RelationshipsOf(const QString& partName) {
    // "ppt/slides/slide1.xml" -> "ppt/slides/_rels/slide1.xml.rels".
    const QString folder = FolderOf(partName);
    return folder + QStringLiteral("/_rels/") + partName.mid(folder.size() + 1) +
           QStringLiteral(".rels");
}

// The relationships of a part: id -> {type, target part}.
struct Relationship {
    QString type;
    QString target;
};
QHash<QString, Relationship> ReadRelationships(ZipPackage& package, const QString& partName) {
    QHash<QString, Relationship> relationships;
    const std::optional<QByteArray> bytes = package.Part(RelationshipsOf(partName));
    // A part without a relationships part has no relationships.
    if (!bytes) return relationships;
    XmlPart part(*bytes);
    if (!part.NextChild()) return relationships;
    while (part.NextChild()) {
        // External targets name no part of the package and are dropped; a repeated Id replaces the
        // earlier one.
        if (part.Name() == u"Relationship" && part.Attribute(u"TargetMode") != u"External") {
            relationships.insert(
                part.Attribute(u"Id"),
                {part.Attribute(u"Type"), PartPath(FolderOf(partName), part.Attribute(u"Target"))});
        }
        part.Skip();
    }
    return relationships;
}

// The slides in the order the presentation shows them.
QStringList SlideParts(ZipPackage& package) {
    const QString presentation = QStringLiteral("ppt/presentation.xml");
    const QHash<QString, Relationship> relationships = ReadRelationships(package, presentation);
    // The relationships are read first so each slide id can be turned into its part.
    XmlPart part(package.RequiredPart(presentation));
    QStringList slides;
    if (!part.NextChild()) return slides;
    while (part.NextChild()) {
        if (part.Name() != u"sldIdLst") {
            part.Skip();
            continue;
        }
        while (part.NextChild()) {
            const QString id = part.Attribute(kRelationshipsNamespace, u"id");
            // Ids with no relationship are dropped, and so are slides past kMostSlides.
            if (relationships.contains(id) && slides.size() < kMostSlides) {
                slides.push_back(relationships.value(id).target);
            }
            part.Skip();
        }
    }
    return slides;
}

std::optional<QString> NotesPartOf(ZipPackage& package, const QString& slide) {
    for (const Relationship& relationship : ReadRelationships(package, slide)) {
        // Returns the target of a notes relationship; a slide with none has no notes.
        if (relationship.type.endsWith(u"/notesSlide")) return relationship.target;
    }
    return std::nullopt;
}

class NotesWalk {
public:
    explicit NotesWalk(RunCollector& out) : m_out(out) {}

    // The notes page's shapes: the body placeholder holds the notes; the slide's picture and
    // its number are left out.
    void Shapes(XmlPart& part) {
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"sp") {
                Shape(part);
            } else if (name == u"cSld" || name == u"spTree" || name == u"grpSp") {
                Shapes(part);
            } else {
                part.Skip();
            }
        }
    }

private:
    void Shape(XmlPart& part) {
        bool body = false;
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"nvSpPr") {
                // The placeholder test comes from nvSpPr; a text body met before it is skipped.
                body = IsBodyPlaceholder(part);
            } else if (name == u"txBody" && body) {
                TextBody(part);
            } else {
                part.Skip();
            }
        }
    }

    static bool IsBodyPlaceholder(XmlPart& part) {
        bool body = false;
        while (part.NextChild()) {
            if (part.Name() == u"nvPr") {
                while (part.NextChild()) {
                    // Only a placeholder of type "body" holds the notes; the slide picture and
                    // number placeholders do not.
                    if (part.Name() == u"ph" && part.Attribute(u"type") == u"body") body = true;
                    part.Skip();
                }
            } else {
                part.Skip();
            }
        }
        return body;
    }

    void TextBody(XmlPart& part) {
        while (part.NextChild()) {
            if (part.Name() == u"p") {
                Paragraph(part);
            } else {
                part.Skip();
            }
        }
    }

    void Paragraph(XmlPart& part) {
        // The first notes paragraph continues the marker's line; each later one, in any body
        // shape, opens a new paragraph.
        if (m_paragraphs++ > 0) m_out.StartParagraph();
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"pPr") {
                Bullet(part);
            } else if (name == u"r" || name == u"fld") {
                Run(part);
            } else if (name == u"br") {
                m_out.LineBreak();
                part.Skip();
            } else {
                part.Skip();
            }
        }
    }

    void Bullet(XmlPart& part) {
        while (part.NextChild()) {
            // Only character bullets show a marker; automatic numbering shows none.
            if (part.Name() == u"buChar") m_out.Add(QStringLiteral("\u2022 "), DocumentStyle{});
            part.Skip();
        }
    }

    void Run(XmlPart& part) {
        DocumentStyle style;
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"rPr") {
                // Properties apply to the text that follows them in the run; text before any rPr
                // gets the default style.
                style = RunProperties(part);
            } else if (name == u"t") {
                m_out.Add(part.Text(), style);
            } else {
                part.Skip();
            }
        }
    }

    static DocumentStyle RunProperties(XmlPart& part) {
        DocumentStyle style;
        // Bold and italic count only when their attribute is present and on.
        style.bold = part.HasAttribute(u"b") && IsOn(part.Attribute(u"b"));
        style.italic = part.HasAttribute(u"i") && IsOn(part.Attribute(u"i"));
        while (part.NextChild()) {
            if (part.Name() == u"solidFill") {
                while (part.NextChild()) {
                    // Only an explicit RGB fill sets the colour; any other fill leaves the
                    // default.
                    if (part.Name() == u"srgbClr") style.color = HexColor(part.Attribute(u"val"));
                    part.Skip();
                }
            } else {
                part.Skip();
            }
        }
        return style;
    }

    RunCollector& m_out;
    int m_paragraphs = 0;
};

}  // namespace

std::vector<DocumentRun> PptxReader::Read(QIODevice& device) const {
    ZipPackage package(device);
    RunCollector out;
    int slideNumber = 0;
    // Each slide opens with its marker, even when it has no notes.
    for (const QString& slide : SlideParts(package)) {
        out.StartParagraph();
        out.StartParagraph();
        out.Add(SlideMarker(++slideNumber), DocumentStyle{});
        const std::optional<QString> notes = NotesPartOf(package, slide);
        if (!notes) continue;
        const std::optional<QByteArray> bytes = package.Part(*notes);
        // A notes part that is named but absent from the package leaves the slide with its marker
        // alone.
        if (!bytes) continue;
        XmlPart part(*bytes);
        NotesWalk walk(out);
        // A fresh NotesWalk per slide restarts its paragraph count, so each slide's first notes
        // paragraph joins its marker.
        if (part.NextChild()) walk.Shapes(part);  // <p:notes>
    }
    return out.Take();
}
