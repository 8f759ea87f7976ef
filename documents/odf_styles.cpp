/*
 * Reads OpenDocument style definitions into two tables: m_styles maps a text or paragraph style's
 * name to its parent and text properties, and m_listStyles maps a list style's name to its levels.
 * Properties() resolves a style through its parents with Under(), and ListMarker() builds the text
 * shown before a list item from its level's format.
 */
#include "documents/odf_styles.h"

#include <vector>

#include "documents/docx_numbering.h"
#include "documents/xml_parts.h"

namespace {

// How many parents a style chain may follow; the cap also ends a loop of parents.
constexpr int kLongestStyleChain = 16;

OdfTextProperties ReadTextProperties(XmlPart& part) {
    OdfTextProperties properties;
    const QString weight = part.Attribute(u"font-weight");
    if (!weight.isEmpty()) {
        // "bold" or a numeric weight of 600 or more is bold; any other given weight, such as
        // "normal", is not.
        properties.bold = weight == u"bold" || (weight.toInt() >= 600);
    }
    const QString style = part.Attribute(u"font-style");
    if (!style.isEmpty()) properties.italic = style == u"italic" || style == u"oblique";
    // The window's font colour is stored as a set colour with no value inside, and it wins over a
    // color attribute.
    if (part.Attribute(u"use-window-font-color") == u"true") {
        properties.color = std::optional<TColor>();
    } else if (part.HasAttribute(u"color")) {
        properties.color = HexColor(part.Attribute(u"color"));
    }
    if (part.HasAttribute(u"display")) properties.hidden = part.Attribute(u"display") == u"none";
    // Only attributes are read; the element is then left whole.
    part.Skip();
    return properties;
}

}  // namespace

OdfTextProperties OdfTextProperties::Under(const OdfTextProperties& over) const {
    OdfTextProperties result = *this;
    if (over.bold) result.bold = over.bold;
    if (over.italic) result.italic = over.italic;
    if (over.hidden) result.hidden = over.hidden;
    if (over.color) result.color = over.color;
    return result;
}

DocumentStyle OdfTextProperties::Style() const {
    DocumentStyle style;
    style.bold = bold.value_or(false);
    style.italic = italic.value_or(false);
    if (color) style.color = *color;
    return style;
}

void OdfStyles::Read(XmlPart& part) {
    while (part.NextChild()) {
        if (part.Name() == u"style") {
            ReadStyle(part);
        } else if (part.Name() == u"list-style") {
            ReadListStyle(part);
        } else {
            part.Skip();
        }
    }
}

void OdfStyles::ReadStyle(XmlPart& part) {
    const QString name = part.Attribute(u"name");
    Style style;
    style.parent = part.Attribute(u"parent-style-name");
    while (part.NextChild()) {
        if (part.Name() == u"text-properties") {
            style.text = ReadTextProperties(part);
        } else {
            part.Skip();
        }
    }
    m_styles.insert(name, style);
}

void OdfStyles::ReadListStyle(XmlPart& part) {
    // A list style met twice has its levels merged, a repeated level replacing the earlier one.
    QHash<int, ListLevel>& levels = m_listStyles[part.Attribute(u"name")];
    while (part.NextChild()) {
        ListLevel level;
        // Any level that is not numbered, such as a bullet or image level, shows a bullet.
        level.bullet = part.Name() != u"list-level-style-number";
        level.format = part.Attribute(u"num-format");
        level.prefix = part.Attribute(u"num-prefix");
        level.suffix = part.Attribute(u"num-suffix");
        // A missing level attribute counts as level 0.
        levels.insert(part.Attribute(u"level").toInt(), level);
        part.Skip();
    }
}

OdfTextProperties OdfStyles::Properties(const QString& styleName) const {
    std::vector<const Style*> chain;
    QString name = styleName;
    // Follows the parent chain from the named style, at most 16 styles, ending at an empty or
    // unknown name; the farthest parent is then applied first, so the named style's settings win.
    while (!name.isEmpty() && chain.size() < kLongestStyleChain) {
        const auto found = m_styles.constFind(name);
        if (found == m_styles.constEnd()) break;
        chain.push_back(&found.value());
        name = found->parent;
    }
    OdfTextProperties properties;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        properties = properties.Under((*it)->text);
    }
    return properties;
}

QString OdfStyles::ListMarker(const QString& listStyle, int level, int number) const {
    const auto style = m_listStyles.constFind(listStyle);
    // An unknown list style, or a level it does not define, shows a bullet.
    if (style == m_listStyles.constEnd()) return QStringLiteral("\u2022 ");
    const auto found = style->constFind(level);
    if (found == style->constEnd() || found->bullet) return QStringLiteral("\u2022 ");
    // A numbered level with no format shows no marker at all.
    if (found->format.isEmpty()) return {};
    // Prefix, the number written in the level's format, suffix, then a blank before the item's
    // text.
    return found->prefix + ListNumberText(found->format, number) + found->suffix + u' ';
}
