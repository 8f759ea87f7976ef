/*
 * Wraps QXmlStreamReader so a reader can walk a part one element at a time while every token is
 * checked. A DTD or a reader error throws DocumentError, and m_depth counts open elements so that
 * nesting past kDeepestNesting throws. Next and NextChild enter elements and raise the depth; an
 * end tag, Text and Skip lower it, so each entered element must be left through one of these.
 */
#include "documents/xml_parts.h"

#include <QCoreApplication>

#include "documents/document_error.h"
#include "documents/document_limits.h"

XmlPart::XmlPart(const QByteArray& bytes) : m_reader(bytes) {}

void XmlPart::CheckToken() {
    if (m_reader.isDTD()) {
        throw DocumentError(QCoreApplication::translate(
            "DocumentReader",
            "The document declares entities of its own, as no document of its kind does: it is "
            "refused as a possible attack."));
    }
    if (m_reader.hasError()) throw DocumentError(DamagedDocumentMessage());
}

// Text between elements is passed by; an end tag or the end of the part returns false.
bool XmlPart::NextChild() {
    Item item = Next();
    while (item == Item::kText) item = Next();
    return item == Item::kElement;
}

XmlPart::Item XmlPart::Next() {
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        CheckToken();
        if (m_reader.isStartElement()) {
            // The depth is counted on entry, so the first element deeper than kDeepestNesting is
            // refused.
            if (++m_depth > kDeepestNesting) throw DocumentError(DamagedDocumentMessage());
            return Item::kElement;
        }
        if (m_reader.isEndElement()) {
            --m_depth;
            return Item::kEnd;
        }
        if (m_reader.isCharacters()) return Item::kText;
    }
    // The reader is checked again at the end of input, so a part cut short throws as damaged
    // instead of ending quietly.
    CheckToken();
    return Item::kEnd;
}

// Only the local name is matched, whatever the namespace; the first match wins.
QString XmlPart::Attribute(QStringView localName) const {
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        if (attribute.name() == localName) return attribute.value().toString();
    }
    return {};
}

QString XmlPart::Attribute(QStringView namespaceUri, QStringView localName) const {
    return m_reader.attributes().value(namespaceUri.toString(), localName.toString()).toString();
}

bool XmlPart::HasAttribute(QStringView localName) const {
    for (const QXmlStreamAttribute& attribute : m_reader.attributes()) {
        if (attribute.name() == localName) return true;
    }
    return false;
}

QString XmlPart::Text() {
    QString text = m_reader.readElementText(QXmlStreamReader::SkipChildElements);
    CheckToken();
    --m_depth;
    return text;
}

void XmlPart::Skip() {
    m_reader.skipCurrentElement();
    CheckToken();
    --m_depth;
}

bool IsOn(const QString& value) {
    return value.isEmpty() || value == u"1" || value == u"true" || value == u"on";
}
