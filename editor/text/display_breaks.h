#pragma once

#include <QStringView>
#include <vector>

// Qt lays out a paragraph of a text document as one piece: every key typed into it and every
// blink of the caret costs time in proportion to the whole paragraph, and a paragraph without
// spaces is broken into lines in time that grows with its square. The text control therefore
// shows a paragraph longer than this in several display paragraphs; their breaks are not part
// of the text.
inline constexpr int kLongestDisplayParagraph = 2000;

// DisplayBreaksFor()
// Where a text is broken for display: positions in `text` before which a display break goes,
// ascending. A paragraph (text between "\n") of at most `longest` characters is not broken;
// a longer one is broken after the last blank of each stretch of `longest` characters, or,
// when the stretch's second half has no blank, after `longest` characters, never between the
// two halves of a surrogate pair.
//   DisplayBreaksFor(u"aaaa bbbb cc\nx", 5) == {5, 10}: "aaaa |bbbb |cc\nx"
std::vector<int> DisplayBreaksFor(QStringView text, int longest = kLongestDisplayParagraph);

// DisplayBreaks
// Translates positions between a text and its display document, which holds one extra
// character, a paragraph separator, at each display break.
//   text "abcdef", display document "abc|def" (break at document position 3):
//   ToText(5) == 4, ToDocument(4) == 5; text position 3 is the document's 3 as a caret (the end
//   of "abc") and 4 as a character ('d').
class DisplayBreaks {
public:
    DisplayBreaks() = default;
    // The document positions of the display breaks' separators, ascending.
    explicit DisplayBreaks(std::vector<int> separators) : m_separators(std::move(separators)) {}

    // A document's display breaks from those of its text (DisplayBreaksFor()).
    static DisplayBreaks FromTextBreaks(const std::vector<int>& textBreaks);

    bool Empty() const { return m_separators.empty(); }
    int Count() const { return static_cast<int>(m_separators.size()); }
    const std::vector<int>& Separators() const { return m_separators; }

    // The text position of a document position; a display break's separator counts as the
    // text position it stands at.
    int ToText(int documentPosition) const;

    // A text position as a caret in the document: before any display break standing there.
    int CaretToDocument(int textPosition) const;
    // The document position of the character at a text position: past any display break.
    int CharacterToDocument(int textPosition) const;

    bool IsSeparator(int documentPosition) const;

private:
    int BreaksBefore(int textPosition, bool orAt) const;

    std::vector<int> m_separators;
};
