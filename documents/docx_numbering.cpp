/*
 * Turns Word's numbering definitions into list markers while a document is walked. The constructor
 * reads each abstractNum's levels (format, text pattern, start) and maps each num id to its
 * abstractNum. NextMarker() keeps one counter array per num id, so two lists sharing an
 * abstractNum count separately; it advances the item's level, resets the deeper ones and fills in
 * the level's text pattern.
 */
#include "documents/docx_numbering.h"

#include "documents/xml_parts.h"

namespace {

QString Roman(int number) {
    static const std::array<std::pair<int, const char*>, 13> kDigits = {{{1000, "m"},
                                                                         {900, "cm"},
                                                                         {500, "d"},
                                                                         {400, "cd"},
                                                                         {100, "c"},
                                                                         {90, "xc"},
                                                                         {50, "l"},
                                                                         {40, "xl"},
                                                                         {10, "x"},
                                                                         {9, "ix"},
                                                                         {5, "v"},
                                                                         {4, "iv"},
                                                                         {1, "i"}}};
    QString text;
    for (const auto& [value, digits] : kDigits) {
        // Greedy from the largest value: 1994 gives "m", "cm", "xc", "iv", i.e. "mcmxciv". The
        // text stops at 32 characters so a huge count cannot build a huge string, and 0 or less
        // gives an empty string.
        while (number >= value && text.size() < 32) {
            text += QLatin1String(digits);
            number -= value;
        }
    }
    return text;
}

QString Letters(int number) {
    if (number < 1) return QString::number(number);
    // a … z, then aa, bb, … as word processors count on.
    const QChar letter(u'a' + (number - 1) % 26);
    // 28 gives the letter at (27 % 26) = 'b', repeated 27 / 26 + 1 = 2 times: "bb"; repeats are
    // capped at 32.
    return QString(std::min((number - 1) / 26 + 1, 32), letter);
}

}  // namespace

QString ListNumberText(const QString& format, int number) {
    if (format == u"lowerLetter" || format == u"a") return Letters(number);
    if (format == u"upperLetter" || format == u"A") return Letters(number).toUpper();
    if (format == u"lowerRoman" || format == u"i") return Roman(number);
    if (format == u"upperRoman" || format == u"I") return Roman(number).toUpper();
    return QString::number(number);
}

DocxNumbering::DocxNumbering(const QByteArray& numberingXml) {
    XmlPart part(numberingXml);
    if (!part.NextChild()) return;  // <w:numbering>
    while (part.NextChild()) {
        if (part.Name() == u"abstractNum") {
            ReadAbstract(part);
        } else if (part.Name() == u"num") {
            ReadNum(part);
        } else {
            part.Skip();
        }
    }
}

void DocxNumbering::ReadAbstract(XmlPart& part) {
    const QString id = part.Attribute(u"abstractNumId");
    Levels levels;
    while (part.NextChild()) {
        const int index = part.Attribute(u"ilvl").toInt();
        // ilvl is read before the name is checked; children that are not lvl, or whose level lies
        // outside 0 to 8, are skipped, so levels[index] stays in range.
        if (part.Name() != u"lvl" || index < 0 || index >= kListLevels) {
            part.Skip();
            continue;
        }
        Level& level = levels[index];
        while (part.NextChild()) {
            const QStringView name = part.Name();
            if (name == u"numFmt") level.format = part.Attribute(u"val");
            if (name == u"lvlText") level.text = part.Attribute(u"val");
            if (name == u"start") level.start = part.Attribute(u"val").toInt();
            part.Skip();
        }
    }
    // QHash::insert replaces, so a later abstractNum with the same id wins; levels it does not
    // describe keep decimal format and start 1.
    m_abstracts.insert(id, levels);
}

void DocxNumbering::ReadNum(XmlPart& part) {
    const QString id = part.Attribute(u"numId");
    while (part.NextChild()) {
        if (part.Name() == u"abstractNumId") m_numToAbstract.insert(id, part.Attribute(u"val"));
        part.Skip();
    }
}

QString DocxNumbering::NextMarker(const QString& numId, int level) {
    const auto abstract = m_abstracts.constFind(m_numToAbstract.value(numId));
    // A num id with no known abstractNum, or a level outside 0 to 8, gives no marker.
    if (abstract == m_abstracts.constEnd() || level < 0 || level >= kListLevels) return {};
    const Levels& levels = *abstract;
    if (levels[level].format == u"none") return {};
    if (levels[level].format == u"bullet") return QStringLiteral("\u2022 ");

    auto counters = m_counters.find(numId);
    if (counters == m_counters.end()) {
        std::array<int, kListLevels> fresh{};
        // Counters start one below each level's start, so the first increment shows the start
        // value itself.
        for (int i = 0; i < kListLevels; ++i) fresh[i] = levels[i].start - 1;
        counters = m_counters.insert(numId, fresh);
    }
    ++(*counters)[level];
    // Deeper levels restart under each new parent item: after items 1, 1.1 and 1.2, the next
    // level-0 item resets level 1, so its first sub-item reads 2.1 rather than 2.3.
    for (int deeper = level + 1; deeper < kListLevels; ++deeper) {
        (*counters)[deeper] = levels[deeper].start - 1;
    }
    QString text =
        levels[level].text.isEmpty() ? QStringLiteral("%%1.").arg(level + 1) : levels[level].text;
    // Each %n stands for the counter of level n-1 in that level's format: counters {2, 3} with
    // "%1.%2." and decimal formats give "2.3.".
    for (int i = 0; i <= level; ++i) {
        text.replace(QStringLiteral("%%1").arg(i + 1),
                     ListNumberText(levels[i].format, (*counters)[i]));
    }
    return text + u' ';
}
