/*
 * Takes the reading-line words from the block the state names, starting at its offset, whitespace
 * collapsed, cut back to a word's end when too long.
 */
#include "editor/reading_words.h"

#include <QTextBlock>
#include <QTextDocument>

QString ReadingWords(const QTextDocument& document, const PresentationState& state) {
    if (!state.paragraph || !state.paragraphOffset) return {};
    const QTextBlock block = document.findBlockByNumber(int(*state.paragraph));
    if (!block.isValid()) return {};
    const QString line = block.text().mid(int(*state.paragraphOffset)).simplified();
    if (line.size() <= kMostReadingWordsCharacters) return line;
    // With no space after index 0, the line is cut at exactly 60 characters.
    const int cut = line.lastIndexOf(' ', kMostReadingWordsCharacters);
    return (cut > 0 ? line.left(cut) : line.left(kMostReadingWordsCharacters)) + "…";
}
