/*
 * Collects reader output into style-merged runs while counting characters against kMostCharacters,
 * and decodes six-digit hex colours.
 */
#include "documents/document_runs.h"

#include "documents/document_error.h"
#include "documents/document_limits.h"

void RunCollector::StartParagraph() {
    // Breaks before the first text are not counted, so the text never starts with empty lines;
    // StartParagraph() and LineBreak() each add one pending "\n".
    if (!m_runs.empty()) ++m_pendingBreaks;
}

void RunCollector::LineBreak() {
    if (!m_runs.empty()) ++m_pendingBreaks;
}

void RunCollector::Add(const QString& text, const DocumentStyle& style) {
    if (text.isEmpty()) return;
    if (m_pendingBreaks > 0) {
        Append(QString(m_pendingBreaks, u'\n'), m_runs.back().style);
        m_pendingBreaks = 0;
    }
    Append(text, style);
}

void RunCollector::Append(const QString& text, const DocumentStyle& style) {
    // Pending breaks count too, and the limit is checked before the text is stored, so the runs
    // never hold more than kMostCharacters.
    m_characters += text.size();
    if (m_characters > kMostCharacters) throw DocumentError(TooMuchTextMessage());
    if (!m_runs.empty() && m_runs.back().style == style) {
        m_runs.back().text += text;
    } else {
        m_runs.push_back({text, style});
    }
}

std::vector<DocumentRun> RunCollector::Take() {
    m_pendingBreaks = 0;
    m_characters = 0;
    return std::move(m_runs);
}

std::optional<TColor> HexColor(QStringView value) {
    if (value.startsWith(u'#')) value = value.mid(1);
    if (value.size() != 6) return std::nullopt;
    bool ok = false;
    const uint rgb = value.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    const TColor red = static_cast<TColor>((rgb >> 16) & 0xFF);
    const TColor green = static_cast<TColor>((rgb >> 8) & 0xFF);
    const TColor blue = static_cast<TColor>(rgb & 0xFF);
    // Red goes in the low byte: "#12AB34" gives 0x34AB12.
    return red | (green << 8) | (blue << 16);
}
