/*
 * Counts the words of a script and turns a word count into a reading time at
 * kReadingWordsPerMinute, worded for people. WordCountTip builds its sentence on ReadingTimeText,
 * which rounds to the nearest second.
 */
#include "editor/writing/reading_time.h"

#include <QCoreApplication>
#include <QLocale>

int CountWords(QStringView text) {
    int words = 0;
    bool inWord = false;
    bool wordHasLetter = false;
    for (const QChar c : text) {
        // A blank closes the current stretch, which counts only if one of its characters was a
        // letter or digit, so a lone "-" or "!" is dropped.
        if (c.isSpace()) {
            if (inWord && wordHasLetter) ++words;
            inWord = false;
            wordHasLetter = false;
        } else {
            inWord = true;
            wordHasLetter = wordHasLetter || c.isLetterOrNumber();
        }
    }
    // The last word has no blank after it, so it is counted here.
    if (inWord && wordHasLetter) ++words;
    return words;
}

QString ReadingTimeText(int words) {
    // Adding half the pace before dividing rounds to the nearest second, in long long so that
    // large counts cannot overflow: 625 words give (37500 + 75) / 150 = 250 s.
    const long long seconds =
        (static_cast<long long>(words) * 60 + kReadingWordsPerMinute / 2) / kReadingWordsPerMinute;
    if (seconds < 60) return QCoreApplication::translate("ReadingTime", "%1 s").arg(seconds);
    const long long minutes = seconds / 60;
    if (minutes < 60) {
        return seconds % 60 == 0 ? QCoreApplication::translate("ReadingTime", "%1 min").arg(minutes)
                                 : QCoreApplication::translate("ReadingTime", "%1 min %2 s")
                                       .arg(minutes)
                                       .arg(seconds % 60);
    }
    // Past an hour the leftover seconds are dropped, not rounded: 9150 words give 3660 s, so 61
    // min, so "1 h 1 min".
    return minutes % 60 == 0 ? QCoreApplication::translate("ReadingTime", "%1 h").arg(minutes / 60)
                             : QCoreApplication::translate("ReadingTime", "%1 h %2 min")
                                   .arg(minutes / 60)
                                   .arg(minutes % 60);
}

QString WordCountTip(int words) {
    const QString count =
        words == 1
            ? QCoreApplication::translate("ReadingTime", "1 word")
            : QCoreApplication::translate("ReadingTime", "%1 words").arg(QLocale().toString(words));
    return QCoreApplication::translate("ReadingTime", "%1, about %2 to read at %3 words a minute")
        .arg(count, ReadingTimeText(words))
        .arg(kReadingWordsPerMinute);
}
