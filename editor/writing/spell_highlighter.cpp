/*
 * Underlines misspelled words through QSyntaxHighlighter without checker look-ups inside
 * highlightBlock. A block draws only the words whose answer is cached in m_correct, queues each
 * other word once, and marks itself as waiting. A zero-interval single-shot timer then runs
 * WorkSlice when the event loop is free. WorkSlice fills the cache in slices of about kSliceMs and
 * then rehighlights the waiting blocks, which now find their words cached. Recheck and SetChecker
 * empty the cache and the queue and redraw every block, so the work starts over.
 */
#include "editor/writing/spell_highlighter.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "editor/writing/spell_checker.h"

namespace {

// A block state: the block has words that were not looked up when it was highlighted.
constexpr int kWaitingForWords = 1;
// A slice of look-ups keeps the editor responsive while a long text is checked.
constexpr qint64 kSliceMs = 12;

bool IsApostrophe(QChar c) {
    return c == u'\'' || c == QChar(0x2019);
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

}  // namespace

std::vector<WordSpan> WordsToCheck(QStringView text) {
    std::vector<WordSpan> words;
    const int size = static_cast<int>(text.size());
    int i = 0;
    while (i < size) {
        // Characters that cannot be part of a word are skipped one at a time.
        if (!IsWordChar(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        bool hasDigit = false;
        while (i < size) {
            if (IsWordChar(text[i])) {
                hasDigit = hasDigit || text[i].isDigit();
                ++i;
            } else if (IsApostrophe(text[i]) && i + 1 < size && IsWordChar(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        // A word with a digit is still consumed whole, so "2nd" never yields a word "nd".
        if (!hasDigit) words.push_back({start, i - start});
    }
    return words;
}

SpellHighlighter::SpellHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    // With interval 0 the timeout fires once the pending events have been handled.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SpellHighlighter::WorkSlice);
}

SpellHighlighter::~SpellHighlighter() = default;

void SpellHighlighter::SetChecker(std::shared_ptr<SpellChecker> checker) {
    m_checker = std::move(checker);
    Recheck();
}

void SpellHighlighter::Recheck() {
    // The queue and its set of members are cleared together so that they keep matching.
    m_correct.clear();
    m_queue.clear();
    m_queued.clear();
    rehighlight();
}

void SpellHighlighter::MarkCorrect(const QString& word) {
    // Stored as true, so every occurrence is drawn without an underline at the rehighlight.
    m_correct.insert(word, true);
    rehighlight();
}

bool SpellHighlighter::HasPendingWork() const {
    return !m_queue.isEmpty() || m_blocksWaiting;
}

bool SpellHighlighter::IsKnownMisspelled(const QString& word) const {
    const auto it = m_correct.constFind(word);
    return it != m_correct.constEnd() && !it.value();
}

void SpellHighlighter::highlightBlock(const QString& text) {
    // The state is reset first and set to waiting only when a word of this block has no answer
    // yet; WorkSlice looks for exactly that state.
    setCurrentBlockState(0);
    if (!m_checker || !m_checker->IsOpen()) return;
    QTextCharFormat misspelled;
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    misspelled.setUnderlineColor(Qt::red);
    for (const WordSpan& span : WordsToCheck(text)) {
        const QString word = text.mid(span.start, span.length);
        const auto known = m_correct.constFind(word);
        if (known == m_correct.constEnd()) {
            // m_queued keeps a word that appears in many blocks from being queued more than once.
            if (!m_queued.contains(word)) {
                m_queued.insert(word);
                m_queue.append(word);
            }
            setCurrentBlockState(kWaitingForWords);
            m_blocksWaiting = true;
        } else if (!known.value()) {
            setFormat(span.start, span.length, misspelled);
        }
    }
    // start() on a running timer restarts it, so a burst of highlighted blocks leads to one slice.
    if (m_blocksWaiting) m_timer->start();
}

// First the waiting words are looked up, then the lines holding them are drawn again; each
// slice stops after a few milliseconds and leaves the rest to the next one.
void SpellHighlighter::WorkSlice() {
    QElapsedTimer slice;
    slice.start();
    while (!m_queue.isEmpty() && !slice.hasExpired(kSliceMs)) {
        const QString word = m_queue.takeFirst();
        m_queued.remove(word);
        // A word looked up after the checker was removed counts as correct.
        m_correct.insert(word, !m_checker || m_checker->IsCorrect(word));
    }
    // Blocks are redrawn only once every queued word has an answer.
    if (!m_queue.isEmpty()) {
        m_timer->start();
        return;
    }
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block.userState() != kWaitingForWords) continue;
        // Time is checked between blocks. Blocks already redrawn no longer have the waiting state,
        // so the next slice continues with the remaining ones.
        if (slice.hasExpired(kSliceMs)) {
            m_timer->start();
            return;
        }
        rehighlightBlock(block);
    }
    // Rehighlighting an edited block can queue new words; in that case another slice follows.
    m_blocksWaiting = !m_queue.isEmpty();
    if (m_blocksWaiting) m_timer->start();
}
