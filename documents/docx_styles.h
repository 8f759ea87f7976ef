#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

#include "documents/document_runs.h"

class XmlPart;

// What a Word run's properties (<w:rPr>) say of what a script keeps; each unset when they say
// nothing, so that a run's own properties lie over its character style's, which lie over its
// paragraph style's.
struct DocxRunProperties {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> hidden;
    // Set when a colour is given; "auto" gives nullopt inside: the font colour.
    std::optional<std::optional<TColor>> color;
    QString characterStyle;  // <w:rStyle>

    // These properties with `over`'s set ones laid on top.
    DocxRunProperties Under(const DocxRunProperties& over) const;
    DocumentStyle Style() const;
};

// ReadDocxRunProperties()
// Reads the <w:rPr> element `part` has just entered, and leaves it.
DocxRunProperties ReadDocxRunProperties(XmlPart& part);

// DocxStyles
// The paragraph and character styles of word/styles.xml, each resolved through the styles it
// is based on. A heading style (its name "heading 1" … or "Title", or an outline level) makes
// its paragraphs bold.
class DocxStyles {
public:
    DocxStyles() = default;
    explicit DocxStyles(const QByteArray& stylesXml);

    DocxRunProperties RunProperties(const QString& styleId) const;
    bool IsHeading(const QString& styleId) const;

private:
    struct Style {
        QString basedOn;
        bool heading = false;
        DocxRunProperties run;
    };
    void ReadStyle(XmlPart& part);

    QHash<QString, Style> m_styles;
};
