/*
 * Resolves Word's styles.xml into run properties and heading flags. The constructor reads each
 * <w:style> into m_styles by its id, and RunProperties() and IsHeading() later follow a style's
 * basedOn chain through that table. ReadDocxRunProperties() reads a <w:rPr> for both styles and
 * runs. Under() lays one set of properties over another, so a more specific source overrides only
 * what it sets. Style() turns the layered result into the DocumentStyle a run carries, with an
 * unset bold or italic counting as off.
 */
#include "documents/docx_styles.h"

#include <vector>

#include "documents/xml_parts.h"

namespace {

// How many styles a chain of "based on" may follow: it may also loop.
constexpr int kLongestStyleChain = 16;

}  // namespace

DocxRunProperties DocxRunProperties::Under(const DocxRunProperties& over) const {
    // Starts from these properties and copies only what `over` sets; an unset field of `over`
    // leaves the one below in place, while an explicit false still overrides a true beneath it.
    DocxRunProperties result = *this;
    if (over.bold) result.bold = over.bold;
    if (over.italic) result.italic = over.italic;
    if (over.hidden) result.hidden = over.hidden;
    if (over.color) result.color = over.color;
    if (!over.characterStyle.isEmpty()) result.characterStyle = over.characterStyle;
    return result;
}

DocumentStyle DocxRunProperties::Style() const {
    DocumentStyle style;
    style.bold = bold.value_or(false);
    style.italic = italic.value_or(false);
    if (color) style.color = *color;
    return style;
}

DocxRunProperties ReadDocxRunProperties(XmlPart& part) {
    DocxRunProperties properties;
    while (part.NextChild()) {
        const QStringView name = part.Name();
        if (name == u"b") {
            properties.bold = IsOn(part.Attribute(u"val"));
        } else if (name == u"i") {
            properties.italic = IsOn(part.Attribute(u"val"));
        } else if (name == u"vanish") {
            properties.hidden = IsOn(part.Attribute(u"val"));
        } else if (name == u"color") {
            properties.color = HexColor(part.Attribute(u"val"));
        } else if (name == u"rStyle") {
            properties.characterStyle = part.Attribute(u"val");
        }
        // Each child is left whole, whether or not it was read, so the loop stays on <w:rPr>'s
        // direct children.
        part.Skip();
    }
    return properties;
}

DocxStyles::DocxStyles(const QByteArray& stylesXml) {
    XmlPart part(stylesXml);
    // The first child is the root <w:styles>; a part without one leaves the table empty, so every
    // lookup falls back to defaults.
    if (!part.NextChild()) return;  // <w:styles>
    while (part.NextChild()) {
        if (part.Name() == u"style") {
            ReadStyle(part);
        } else {
            part.Skip();
        }
    }
}

void DocxStyles::ReadStyle(XmlPart& part) {
    const QString id = part.Attribute(u"styleId");
    Style style;
    while (part.NextChild()) {
        const QStringView name = part.Name();
        if (name == u"name") {
            const QString styleName = part.Attribute(u"val").toLower();
            style.heading =
                style.heading || styleName.startsWith(u"heading") || styleName == u"title";
            part.Skip();
        } else if (name == u"basedOn") {
            style.basedOn = part.Attribute(u"val");
            part.Skip();
        } else if (name == u"rPr") {
            style.run = ReadDocxRunProperties(part);
        } else if (name == u"pPr") {
            while (part.NextChild()) {
                // Outline levels below 9 mark the style as a heading; higher values leave the flag
                // as it was.
                if (part.Name() == u"outlineLvl" && part.Attribute(u"val").toInt() < 9) {
                    style.heading = true;
                }
                part.Skip();
            }
        } else {
            part.Skip();
        }
    }
    // A later style with the same id replaces the earlier one in the hash.
    m_styles.insert(id, style);
}

DocxRunProperties DocxStyles::RunProperties(const QString& styleId) const {
    // Collects the style, then its bases, stopping at an empty basedOn, an unknown id or
    // kLongestStyleChain entries, so a loop such as A based on B based on A ends after 16 entries.
    std::vector<const Style*> chain;
    QString id = styleId;
    while (!id.isEmpty() && chain.size() < kLongestStyleChain) {
        const auto found = m_styles.constFind(id);
        if (found == m_styles.constEnd()) break;
        chain.push_back(&found.value());
        id = found->basedOn;
    }
    DocxRunProperties properties;
    // Applies from the farthest base inward, so the requested style's own settings lie on top:
    // Normal with colour 000000 under Heading1 with bold gives bold text in that colour.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        properties = properties.Under((*it)->run);
    }
    // A style's own rStyle is not passed on to the caller.
    properties.characterStyle.clear();
    return properties;
}

bool DocxStyles::IsHeading(const QString& styleId) const {
    QString id = styleId;
    // Stops at the first style in the chain flagged as a heading; a missing style, the end of the
    // chain or 16 steps give false.
    for (int step = 0; !id.isEmpty() && step < kLongestStyleChain; ++step) {
        const auto found = m_styles.constFind(id);
        if (found == m_styles.constEnd()) return false;
        if (found->heading) return true;
        id = found->basedOn;
    }
    return false;
}
