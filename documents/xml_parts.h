#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

// XmlPart
// One XML part of a document, walked element by element with QXmlStreamReader. It holds the
// document's hostile cases in one place: a part that declares a DTD (the way to an entity bomb;
// no document format here uses one) is refused, nesting deeper than kDeepestNesting is refused
// before a reader's recursion could exhaust the stack, and malformed XML is damage. Each of
// these throws DocumentError.
//   <w:p><w:r><w:t>Hi</w:t></w:r></w:p>: NextChild() -> "p", NextChild() -> "r",
//   NextChild() -> "t", Text() == "Hi", NextChild() == false (end of r), ...
class XmlPart {
public:
    explicit XmlPart(const QByteArray& bytes);

    // Enters the next child element of the current one and returns true; false when the
    // current element ends (or, at the top, the part). Text between the elements is passed by.
    bool NextChild();
    // For mixed content (an OpenDocument paragraph: "Say <text:span>hi</text:span> now"): the
    // next child element (entered, as NextChild() does) or stretch of text, or the end.
    enum class Item { kElement, kText, kEnd };
    Item Next();
    // The text of the stretch Next() just stopped at.
    QString ItemText() const { return m_reader.text().toString(); }
    // The local name of the element just entered: "p" for <w:p>.
    QStringView Name() const { return m_reader.name(); }
    // The value of the element's attribute of that local name, empty when it has none.
    QString Attribute(QStringView localName) const;
    bool HasAttribute(QStringView localName) const;
    // The same for an attribute of that namespace: <p:sldId id="256" r:id="rId2"/>.
    QString Attribute(QStringView namespaceUri, QStringView localName) const;
    // The element's text, its child elements left out; leaves the element.
    QString Text();
    // Leaves the element without reading it.
    void Skip();

private:
    void CheckToken();

    QXmlStreamReader m_reader;
    int m_depth = 0;
};

// IsOn()
// A word processor's yes/no attribute: absent, "1", "true" and "on" are yes.
//   IsOn("") && IsOn("true") && !IsOn("0") && !IsOn("false")
bool IsOn(const QString& value);
