#include "editor/text/display_breaks.h"

#include <algorithm>

namespace {

// Where a paragraph break goes in text[start, start + longest): after the last blank of the
// stretch's second half, or else at its end, moved back off a surrogate pair's middle.
int BreakInStretch(QStringView text, int start, int longest) {
    const int end = start + longest;
    for (int at = end; at > start + longest / 2; --at) {
        if (text[at - 1] == u' ') return at;
    }
    if (end - 1 > start && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) {
        return end - 1;
    }
    return end;
}

}  // namespace

std::vector<int> DisplayBreaksFor(QStringView text, int longest) {
    std::vector<int> breaks;
    const int length = static_cast<int>(text.size());
    int paragraphStart = 0;
    while (paragraphStart < length) {
        int paragraphEnd = static_cast<int>(text.indexOf(u'\n', paragraphStart));
        if (paragraphEnd < 0) paragraphEnd = length;
        int start = paragraphStart;
        while (paragraphEnd - start > longest) {
            start = BreakInStretch(text, start, longest);
            breaks.push_back(start);
        }
        paragraphStart = paragraphEnd + 1;
    }
    return breaks;
}

DisplayBreaks DisplayBreaks::FromTextBreaks(const std::vector<int>& textBreaks) {
    std::vector<int> separators;
    separators.reserve(textBreaks.size());
    for (std::size_t i = 0; i < textBreaks.size(); ++i) {
        separators.push_back(textBreaks[i] + static_cast<int>(i));
    }
    return DisplayBreaks(std::move(separators));
}

int DisplayBreaks::ToText(int documentPosition) const {
    const auto before =
        std::lower_bound(m_separators.begin(), m_separators.end(), documentPosition);
    return documentPosition - static_cast<int>(before - m_separators.begin());
}

// The separator with index i stands at text position m_separators[i] - i; those positions
// ascend, so the breaks before a text position are found by bisection.
int DisplayBreaks::BreaksBefore(int textPosition, bool orAt) const {
    int low = 0;
    int high = Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        const int standsAt = m_separators[middle] - middle;
        if (standsAt < textPosition || (orAt && standsAt == textPosition)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

int DisplayBreaks::CaretToDocument(int textPosition) const {
    return textPosition + BreaksBefore(textPosition, false);
}

int DisplayBreaks::CharacterToDocument(int textPosition) const {
    return textPosition + BreaksBefore(textPosition, true);
}

bool DisplayBreaks::IsSeparator(int documentPosition) const {
    return std::binary_search(m_separators.begin(), m_separators.end(), documentPosition);
}
