#pragma once

#include <QTextCursor>
#include <optional>

#include "control/presentation_link.h"

class QTextDocument;

// A place in the editor's text: the paragraph (block number) and the position in it, in UTF-16
// code units, as QTextCursor counts them.
struct TextPlace {
    int paragraph = 0;
    int offset = 0;
    bool operator==(const TextPlace&) const = default;
};

// ReadingAnchor
// Where the screen line at the presentation's reading line starts in the editor's text. The
// presentation reports it in the numbering of the text it shows; while the editor's text holds
// edits the presentation has not got yet, a report moves the anchor by as much as the report
// moved, and the anchor, a cursor in the document, moves with the edits themselves. So after
// three lines were typed above the reading line, the anchor sits three paragraphs further down:
// on the same words.
class ReadingAnchor {
public:
    explicit ReadingAnchor(QTextDocument* document);

    // A state from the presentation.
    void Follow(const PresentationState& state);
    // The text changed: the presentation shows an older one.
    void TextEdited();
    // The text as it stands went out; the presentation shows it from its next script revision.
    void Sent();

    // The anchor, none while no text is at the reading line.
    std::optional<TextPlace> Place() const;
    std::optional<QTextCursor> Cursor() const;

private:
    bool InSync() const { return !m_editedSinceSent && !m_awaitedRevision; }
    void Move(const QTextBlock& block, int offset);

    QTextDocument* m_document;
    QTextCursor m_cursor;
    bool m_placed = false;
    TextPlace m_reported;  // the last place the presentation reported, in its numbering
    int64_t m_revision = 0;
    std::optional<int64_t> m_awaitedRevision;
    bool m_editedSinceSent = false;
};
