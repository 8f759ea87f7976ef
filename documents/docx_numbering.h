#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>

class XmlPart;

// How many levels a list may have in Word.
inline constexpr int kListLevels = 9;

// ListNumberText()
// A list counter in a numbering format of Word's or OpenDocument's:
//   ("decimal", 3) -> "3", ("lowerLetter", 2) -> "b", ("upperRoman", 4) -> "IV"; also "a", "I"
QString ListNumberText(const QString& format, int number);

// DocxNumbering
// The lists of word/numbering.xml, counting as the document goes: each list item gets its
// marker, with its bullet or its number as the level's text gives it.
//   "%1." at level 0 of a decimal list -> "1. ", "2. ", …; a bullet list -> "• "
class DocxNumbering {
public:
    DocxNumbering() = default;
    explicit DocxNumbering(const QByteArray& numberingXml);

    // The marker of the next item of list `numId` at `level`; empty when the list shows none.
    QString NextMarker(const QString& numId, int level);

private:
    struct Level {
        QString format = QStringLiteral("decimal");
        QString text;
        int start = 1;
    };
    using Levels = std::array<Level, kListLevels>;
    void ReadAbstract(XmlPart& part);
    void ReadNum(XmlPart& part);

    QHash<QString, Levels> m_abstracts;
    QHash<QString, QString> m_numToAbstract;
    QHash<QString, std::array<int, kListLevels>> m_counters;
};
