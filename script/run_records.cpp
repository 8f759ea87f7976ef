#include "script/run_records.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>

#include "script/integer_conversion.h"

std::string FormatRunHeader(const RunStyle& style) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<uint32_t>(style.color));
    std::string header(kHeaderStart);
    header += digits;
    header += style.bold ? 'B' : ' ';
    header += style.italic ? 'I' : ' ';
    header += "!]";
    return header;
}

RunStyle ParseRunHeader(std::string_view header) {
    RunStyle style;
    const std::string_view colorText = header.substr(std::min<std::size_t>(2, header.size()), 9);
    style.color = ParseInteger(colorText).value_or(kUnreadableHeaderColor);
    style.bold = header.size() > 11 && header[11] == 'B';
    style.italic = header.size() > 12 && header[12] == 'I';
    return style;
}

void AppendRunRecord(StringList& list, const RunStyle& style, std::string_view runText) {
    // The list's whole text ends in CR LF, so splitting the new record on its own splits the
    // joined text at the same places without joining the whole list again.
    std::string record = FormatRunHeader(style);
    record += runText;
    record += kEndMarker;
    for (auto& line : SplitLines(record)) list.push_back(std::move(line));
}

std::vector<EditorRun> ReadEditorRuns(const StringList& runSection) {
    const std::string text = JoinLines(runSection);
    std::vector<EditorRun> runs;
    std::size_t cursor = 0;
    for (std::size_t header = text.find(kHeaderStart, cursor); header != std::string::npos;
         header = text.find(kHeaderStart, cursor)) {
        const std::size_t textStart = std::min(header + kHeaderLength, text.size());
        EditorRun run;
        run.style = ParseRunHeader(std::string_view(text).substr(header, kHeaderLength));

        // A header that swallowed the CR of a CR LF leaves a lone LF, which reads as a break.
        if (textStart > header && text[textStart - 1] == '\r' && textStart < text.size() &&
            text[textStart] == '\n') {
            run.text.push_back('\r');
        }
        const std::size_t end = text.find(kEndMarker, textStart);
        const std::size_t textEnd = end == std::string::npos ? text.size() : end;
        run.text.append(text, textStart, textEnd - textStart);
        runs.push_back(std::move(run));
        if (end == std::string::npos) break;
        cursor = end;
    }
    return runs;
}

namespace {

// A change applies where no later change has a position at or before its own; the ones that
// never apply (two headers in a row, or a header that surfaced left of an earlier one) go.
std::vector<TColorChange> WithoutOverriddenChanges(std::vector<TColorChange> changes) {
    std::vector<TColorChange> kept;
    int32_t firstLaterPosition = INT32_MAX;
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        if (change->Position >= firstLaterPosition) continue;
        firstLaterPosition = change->Position;
        kept.push_back(*change);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// Streams the shown text out of the markup. A header found at the junction of earlier output
// and later input is found too, just as a fresh search of the whole remaining text would.
class MarkupSeparator {
public:
    explicit MarkupSeparator(std::string text) : m_input(std::move(text)) {}

    SeparatedScript Run() {
        while (m_next < m_input.size()) {
            m_output += m_input[m_next++];
            if (m_output.ends_with(kHeaderStart)) TakeHeader();
        }
        SeparatedScript result;
        result.lines = SplitLines(m_output);
        result.changes = WithoutOverriddenChanges(std::move(m_changes));
        return result;
    }

private:
    void TakeHeader() {
        m_output.resize(m_output.size() - kHeaderStart.size());
        const std::size_t rest =
            std::min(kHeaderLength - kHeaderStart.size(), m_input.size() - m_next);
        std::string header(kHeaderStart);
        header.append(m_input, m_next, rest);
        m_next += rest;
        m_changes.push_back({static_cast<int32_t>(m_output.size() + 1), ParseRunHeader(header)});

        // Removing a header that ends inside a CR LF leaves a lone LF, which is a line break
        // of its own: keep its CR so the positions match the text split into lines again.
        if (header.back() == '\r' && m_next < m_input.size() && m_input[m_next] == '\n') {
            m_output += '\r';
        }
    }

    std::string m_input;
    std::size_t m_next = 0;
    std::string m_output;
    std::vector<TColorChange> m_changes;
};

}  // namespace

SeparatedScript SeparateRunMarkup(const StringList& runSection) {
    // Joined lines end in CR LF each, and neither replacement splits a pair: the text stays in
    // the form a split and join would give it.
    std::string text = ReplaceAll(JoinLines(runSection), kEndMarker, "");
    return MarkupSeparator(ReplaceAll(text, "\r\n[@", "[@")).Run();
}
