#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

#include "documents/document_runs.h"

class XmlPart;

// What an OpenDocument style's text properties say of what a script keeps; unset when they
// say nothing, so that a span's style lies over its paragraph's and a style over its parent's.
struct OdfTextProperties {
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> hidden;
    std::optional<std::optional<TColor>> color;  // nullopt inside: the window's font colour

    OdfTextProperties Under(const OdfTextProperties& over) const;
    DocumentStyle Style() const;
};

// OdfStyles
// The text and paragraph styles of an OpenDocument (styles.xml's named ones and content.xml's
// automatic ones), each resolved through its parents, and its list styles.
class OdfStyles {
public:
    // Reads the <office:styles> or <office:automatic-styles> element `part` has just entered.
    void Read(XmlPart& part);

    OdfTextProperties Properties(const QString& styleName) const;
    // The marker of a list item at `level` (1 for the outer list) of a list style, with the
    // item's number: "• ", "3. "; empty when the style shows none.
    QString ListMarker(const QString& listStyle, int level, int number) const;

private:
    struct Style {
        QString parent;
        OdfTextProperties text;
    };
    struct ListLevel {
        bool bullet = true;
        QString format;
        QString prefix;
        QString suffix;
    };
    void ReadStyle(XmlPart& part);
    void ReadListStyle(XmlPart& part);

    QHash<QString, Style> m_styles;
    QHash<QString, QHash<int, ListLevel>> m_listStyles;
};
