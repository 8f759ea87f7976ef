/*
 * Keeps a cursor in the editor's document on the place the presentation reports reading. When
 * InSync() holds, or nothing is placed yet, the reported paragraph and offset are applied
 * directly. Otherwise the cursor moves by how far the report changed since the last one, so edits
 * the presentation has not seen do not throw the place off. Sent() and Follow() track which
 * revision a send is waiting for.
 */
#include "editor/operator/reading_anchor.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

ReadingAnchor::ReadingAnchor(QTextDocument* document) : m_document(document), m_cursor(document) {}

void ReadingAnchor::Follow(const PresentationState& state) {
    m_revision = state.scriptRevision;
    // The awaited revision clears once a report reaches or passes the one Sent() expects.
    if (m_awaitedRevision && state.scriptRevision >= *m_awaitedRevision) m_awaitedRevision.reset();
    // A report without a paragraph or offset leaves the anchor unplaced, and Place() and Cursor()
    // return none.
    if (!state.paragraph || !state.paragraphOffset) {
        m_placed = false;
        return;
    }
    const TextPlace reported{static_cast<int>(*state.paragraph),
                             static_cast<int>(*state.paragraphOffset)};
    if (InSync() || !m_placed) {
        // The paragraph is capped at the last block in case the editor's text has fewer
        // paragraphs.
        Move(m_document->findBlockByNumber(
                 std::min(reported.paragraph, m_document->blockCount() - 1)),
             reported.offset);
    } else if (reported.paragraph == m_reported.paragraph) {
        const QTextBlock block = m_cursor.block();
        // Same paragraph: the cursor shifts by the change in offset. Example: last offset 10, now
        // 25, cursor at 12 in its block -> 27.
        Move(block, m_cursor.positionInBlock() + reported.offset - m_reported.offset);
    } else {
        // Another paragraph: the cursor moves by the paragraph difference, clamped to the
        // document, and takes the reported offset.
        const int paragraph = m_cursor.blockNumber() + reported.paragraph - m_reported.paragraph;
        Move(m_document->findBlockByNumber(std::clamp(paragraph, 0, m_document->blockCount() - 1)),
             reported.offset);
    }
    m_reported = reported;
    m_placed = true;
}

void ReadingAnchor::Move(const QTextBlock& block, int offset) {
    // block.length() counts the block's separator, so the offset stops before it; a negative
    // offset becomes the block's start.
    m_cursor.setPosition(block.position() + std::clamp(offset, 0, block.length() - 1));
}

void ReadingAnchor::TextEdited() {
    m_editedSinceSent = true;
}

void ReadingAnchor::Sent() {
    m_editedSinceSent = false;
    m_awaitedRevision = m_revision + 1;
}

std::optional<TextPlace> ReadingAnchor::Place() const {
    if (!m_placed) return std::nullopt;
    return TextPlace{m_cursor.blockNumber(), m_cursor.positionInBlock()};
}

std::optional<QTextCursor> ReadingAnchor::Cursor() const {
    if (!m_placed) return std::nullopt;
    return m_cursor;
}
