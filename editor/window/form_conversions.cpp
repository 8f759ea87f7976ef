#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include "editor/text/rich_text_control.h"
#include "editor/text/run_text_conversion.h"
#include "editor/window/form_dialog.h"
#include "script/integer_conversion.h"
#include "script/run_records.h"
#include "script/script_settings.h"

namespace {

// The table entry a list item stands for, or `fallback` when the list has no valid choice.
template <class Table>
auto ItemValue(const QComboBox* list, const Table& table, typename Table::value_type fallback) {
    const int item = list->currentIndex();
    return item >= 0 && item < static_cast<int>(table.size()) ? table[item] : fallback;
}

// Chooses the first item whose table entry equals `value`; with none equal the list keeps its
// choice.
template <class Table>
void ChooseItemOf(QComboBox* list, const Table& table, typename Table::value_type value) {
    for (int item = 0; item < static_cast<int>(table.size()); ++item) {
        if (table[item] == value) {
            list->setCurrentIndex(item);
            return;
        }
    }
}

// -1 clears the choice; an index the list does not have is ignored.
void SetItemIndex(QComboBox* list, int item) {
    if (item >= -1 && item < list->count()) list->setCurrentIndex(item);
}

int32_t MarginOf(const QSpinBox* edit) {
    return ReadInteger(edit->text().toStdString());
}

}  // namespace

void TFormDialog::GetVars() {
    TScriptSettings& settings = ScriptSettings;
    const int backItem = m_controls.CmbBackColor->currentIndex();
    settings.BackColor = ItemValue(m_controls.CmbBackColor, ColorTable, 0);
    if (backItem >= 0 && backItem < kColorCount) EditorBackColor = EditorBackColorTable[backItem];
    settings.FontColor = ItemValue(m_controls.CmbFontColor, ColorTable, 0xFFFFFF);
    settings.FontSize = ItemValue(m_controls.CmbFontSize, FontSizeTable, 46);
    // No range check: a list without a choice gives '/', which loads back as no choice.
    settings.SpeedKey =
        static_cast<char>(static_cast<uint8_t>('0' + m_controls.CmbSpeed->currentIndex()));
    settings.Centered = m_controls.ChkCenter->isChecked();
    settings.FlipHorizontal = m_controls.ChkHorizontal->isChecked();
    settings.FlipVertical = m_controls.ChkVertical->isChecked();
    settings.RightMargin = MarginOf(m_controls.EdtR);
    settings.LeftMargin = MarginOf(m_controls.EdtL);
}

void TFormDialog::SetVars() {
    // Filling the controls is no user command: no handler may run.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_controls.CmbBackColor), QSignalBlocker(m_controls.CmbFontColor),
        QSignalBlocker(m_controls.CmbFontSize),  QSignalBlocker(m_controls.CmbSpeed),
        QSignalBlocker(m_controls.ChkCenter),    QSignalBlocker(m_controls.ChkHorizontal),
        QSignalBlocker(m_controls.ChkVertical),  QSignalBlocker(m_controls.EdtL),
        QSignalBlocker(m_controls.EdtR)};
    const TScriptSettings& settings = ScriptSettings;
    ChooseItemOf(m_controls.CmbBackColor, ColorTable, settings.BackColor);
    ChooseItemOf(m_controls.CmbFontColor, ColorTable, settings.FontColor);
    ChooseItemOf(m_controls.CmbFontSize, FontSizeTable, settings.FontSize);
    SetItemIndex(m_controls.CmbSpeed, static_cast<uint8_t>(settings.SpeedKey) - '0');
    m_controls.ChkCenter->setChecked(settings.Centered);
    m_controls.ChkHorizontal->setChecked(settings.FlipHorizontal);
    m_controls.ChkVertical->setChecked(settings.FlipVertical);
    // The spin edits hold 0 to 500; a margin beyond that from a file shows clamped.
    m_controls.EdtL->setValue(settings.LeftMargin);
    m_controls.EdtR->setValue(settings.RightMargin);
}

StringList TFormDialog::FillVars() {
    GetVars();
    return SettingsLines(ScriptSettings);
}

// One record per stretch of equal attributes, in text order.
void TFormDialog::AddFormatStrings(StringList& list) {
    m_controls.RichText->SetFocus();
    const QString text = m_controls.RichText->Text();
    for (const TStyleStretch& stretch : m_controls.RichText->StyleStretches()) {
        const TIntFontParams& params = stretch.params;
        AppendRunRecord(list, RunStyle{params.color, params.bold, params.italic},
                        RunTextOf(text.mid(stretch.start, stretch.length)));
    }
}

// The text goes in with each run's colour and style (the runs cover the text without
// overlapping); every run keeps the face and size the text gets, those of the caret, as the
// text's first character would. A load is no edit: Undo afterwards has nothing to take back.
void TFormDialog::StringListToText(StringList& list) {
    m_controls.RichText->Clear();
    const TRunLayout layout = LayOutRuns(ReadEditorRuns(list));
    list.clear();
    if (!layout.text.isEmpty()) {
        TIntFontParams params = m_controls.RichText->GetTextAttributes(0);
        params.underline = false;
        params.strikeOut = false;
        std::vector<TStyleStretch> stretches;
        stretches.reserve(layout.formats.size());
        for (const TFormatArr& format : layout.formats) {
            if (format.Length == 0) continue;
            params.color = format.Color;
            params.bold = (format.Style & fsBold) != 0;
            params.italic = (format.Style & fsItalic) != 0;
            stretches.push_back({format.Start, format.Length, params});
        }
        m_controls.RichText->SetText(layout.text, stretches);
        m_controls.RichText->ClearUndoHistory();
    }
    ResetTypingFormat();
}
