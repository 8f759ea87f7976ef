#pragma once

#include <QString>
#include <QStringView>

// The pace a script is read at on camera, in words a minute.
inline constexpr int kReadingWordsPerMinute = 150;

// CountWords()
// The words of a text: stretches between blanks and line breaks that hold at least one letter
// or digit; punctuation standing alone is no word.
//   CountWords("Hello, world - again!\n3 times") == 5
int CountWords(QStringView text);

// ReadingTimeText()
// How long `words` take to read at the reading pace, to the second, for people:
//   ReadingTimeText(0) == "0 s", ReadingTimeText(100) == "40 s",
//   ReadingTimeText(375) == "2 min 30 s", ReadingTimeText(300) == "2 min",
//   ReadingTimeText(9150) == "1 h 1 min"
QString ReadingTimeText(int words);

// WordCountTip()
// The tooltip showing the size of a script:
//   WordCountTip(375) == "375 words, about 2 min 30 s to read at 150 words a minute"
QString WordCountTip(int words);
