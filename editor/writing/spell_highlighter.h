#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <memory>
#include <vector>

class QTimer;
class SpellChecker;

// A word of a text: where it starts and how many characters it has.
struct WordSpan {
    int start = 0;
    int length = 0;
    bool operator==(const WordSpan&) const = default;
};

// WordsToCheck()
// The words of a line that spelling looks at: letters, with apostrophes between them; a word
// holding a digit is no word for spelling ("2nd", "mp3s").
//   "Don't buy 2nd-hand mp3s!" -> "Don't" (0, 5), "buy" (6, 3), "hand" (14, 4)
std::vector<WordSpan> WordsToCheck(QStringView text);

// SpellHighlighter
// Underlines misspelled words with a wavy red line. The underline is part of the text's layout
// only, not of its characters' formats: the script's runs and everything saved stay exactly as
// they are. Words are looked up a slice at a time when the editor is idle, so loading or pasting
// a long script costs no more than without checking; a word already looked up is underlined at
// once.
class SpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit SpellHighlighter(QTextDocument* document);
    ~SpellHighlighter() override;

    // The checker to use; none removes every underline.
    void SetChecker(std::shared_ptr<SpellChecker> checker);
    SpellChecker* Checker() const { return m_checker.get(); }
    // Forgets what was looked up, e.g. after a word was added to the dictionary.
    void Recheck();
    // Takes a word as correct from now on and removes its underlines.
    void MarkCorrect(const QString& word);

    // Whether words or lines still wait for their look-up.
    bool HasPendingWork() const;
    // Whether a word is known to be misspelled (false while not yet looked up).
    bool IsKnownMisspelled(const QString& word) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    void WorkSlice();

    std::shared_ptr<SpellChecker> m_checker;
    QHash<QString, bool> m_correct;  // word -> spelled correctly
    QStringList m_queue;             // words waiting for their look-up
    QSet<QString> m_queued;
    bool m_blocksWaiting = false;
    QTimer* m_timer;
};
