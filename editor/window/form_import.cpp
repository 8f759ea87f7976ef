#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

#include "editor/text/pasted_text.h"
#include "editor/text/rich_text_control.h"
#include "editor/text/text_import.h"
#include "editor/window/form_dialog.h"

namespace {

std::vector<ImportedRun> ReadImportedRuns(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QCoreApplication::translate("TFormDialog", "Could not read %1: %2")
                                     .arg(fileName, file.errorString())
                                     .toStdString());
    }
    const QString text = DecodeText(file.readAll());
    return IsMarkdownFile(fileName) ? MarkdownRuns(text) : PlainTextRuns(text);
}

}  // namespace

// The imported text shows as the presentation will show it: in the font colour chosen in the
// settings, in the text's face and size. It has no script file yet, so Save asks for a name.
void TFormDialog::ImportText(const QString& fileName) {
    ShowImportedRuns(ReadImportedRuns(fileName));
}

// A run's own colour stays where it can be read on the back colour, as a paste's does.
void TFormDialog::ShowImportedRuns(const std::vector<ImportedRun>& runs) {
    const int fontItem = m_controls.CmbFontColor->currentIndex();
    const TColor fontColor =
        fontItem >= 0 && fontItem < kColorCount ? ColorTable[fontItem] : 0xFFFFFF;
    const int backItem = m_controls.CmbBackColor->currentIndex();
    const TColor backColor =
        backItem >= 0 && backItem < kColorCount ? ColorTable[backItem] : 0x000000;

    QString text;
    for (const ImportedRun& run : runs) text += run.text;
    TIntFontParams params = m_controls.RichText->GetTextAttributes(m_controls.RichText->SelStart());
    params.color = fontColor;
    params.underline = false;
    params.strikeOut = false;
    std::vector<TStyleStretch> stretches;
    int start = 0;
    for (const ImportedRun& run : runs) {
        params.bold = run.bold;
        params.italic = run.italic;
        params.color = run.color && IsReadableOn(*run.color, backColor) ? *run.color : fontColor;
        const int length = static_cast<int>(run.text.size());
        if (length > 0) stretches.push_back({start, length, params});
        start += length;
    }
    m_controls.RichText->Clear();
    m_controls.RichText->SetText(text, stretches);
    if (runs.empty()) m_controls.RichText->SetTextAttributes(0, 0, params);
    ResetTypingFormat();
    // Like a load, an import is not taken back by Undo.
    m_controls.RichText->ClearUndoHistory();
    CurrentFileName.clear();
    TextModified = true;
}
