/*
 * Builds the words at the reading line: the rest of the state's paragraph, then later non-empty
 * paragraphs, each simplified and joined by one space, until the text runs past the limit or the
 * document ends.
 */
#include "editor/operator/reading_words.h"

#include <QTextBlock>
#include <QTextDocument>

QString ReadingWords(const QTextDocument& document, const PresentationState& state) {
    if (!state.paragraph || !state.paragraphOffset) return {};
    QTextBlock block = document.findBlockByNumber(int(*state.paragraph));
    if (!block.isValid()) return {};
    QString words = block.text().mid(int(*state.paragraphOffset)).simplified();
    if (words.isEmpty()) return {};
    // One more character than fits tells whether the words go on.
    for (block = block.next(); block.isValid() && words.size() <= kMostReadingWordsCharacters;
         block = block.next()) {
        const QString more = block.text().simplified();
        if (!more.isEmpty()) words += ' ' + more;
    }
    if (words.size() <= kMostReadingWordsCharacters) return words;
    // Backs up to a space at or before the limit so that no word is split; with no such space, it
    // cuts hard at the limit.
    const int cut = words.lastIndexOf(' ', kMostReadingWordsCharacters);
    return (cut > 0 ? words.left(cut) : words.left(kMostReadingWordsCharacters)) + "…";
}
