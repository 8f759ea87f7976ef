/*
 * Converts between a file's runs (UTF-8, CR LF breaks) and the control's single text, placing each
 * run by start and length in the control's own UTF-16 characters.
 */
#include "editor/text/run_text_conversion.h"

#include "script/string_list.h"

namespace {

// File line breaks (CR LF, and a lone CR or LF should one slip in) as the control's "\n".
QString ControlTextOf(const std::string& runText) {
    QString text = QString::fromUtf8(runText.data(), static_cast<qsizetype>(runText.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only once the CR LF pairs are gone, so each pair gives one "\n" and not two.
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

TRunLayout LayOutRuns(const std::vector<EditorRun>& runs) {
    TRunLayout layout;
    layout.formats.reserve(runs.size());
    for (const EditorRun& run : runs) {
        const QString text = ControlTextOf(run.text);
        TFormatArr format;
        format.Color = run.style.color;
        format.Style = (run.style.bold ? fsBold : 0u) | (run.style.italic ? fsItalic : 0u);
        // The length of the text joined so far, so run k starts where runs 0 to k-1 end.
        format.Start = static_cast<int32_t>(layout.text.size());
        format.Length = static_cast<int32_t>(text.size());
        layout.formats.push_back(format);
        layout.text += text;
    }
    return layout;
}

std::string RunTextOf(const QString& controlText) {
    return ReplaceAll(controlText.toStdString(), "\n", kLineBreak);
}
