#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>

#include "editor/text/pasted_text.h"
#include "editor/text/rich_text_control.h"
#include "editor/text/script_text_edit.h"
#include "editor/widgets/error_box.h"
#include "editor/window/form_dialog.h"

namespace {

// The colour of a list item of the 16, or `fallback` when the list has no valid choice.
TColor ColorChosenIn(const QComboBox* list, TColor fallback) {
    const int item = list->currentIndex();
    return item >= 0 && item < kColorCount ? ColorTable[item] : fallback;
}

}  // namespace

// Pasted text is checked against the colours the presentation will show it in.
void TFormDialog::InstallPaste() {
    auto* edit = static_cast<TScriptTextEdit*>(m_controls.MmoText);
    edit->pasteColors = [this] {
        return TPasteColors{ColorChosenIn(m_controls.CmbFontColor, 0xFFFFFF),
                            ColorChosenIn(m_controls.CmbBackColor, 0x000000)};
    };
    edit->pastePlain = [this] { Guarded([this] { MmoTextPastePlain(); }); };
}

// The text as the toolbar shows the next typed text: its colour, Bold and Italic.
void TFormDialog::MmoTextPastePlain() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || m_controls.MmoText->isReadOnly()) return;
    TPastedRun style;
    style.color = ColorChosenIn(
        m_controls.CmbTextColor,
        m_controls.RichText->GetTextAttributes(m_controls.RichText->SelStart()).color);
    style.bold = m_controls.BtnBold->isChecked();
    style.italic = m_controls.BtnItalic->isChecked();
    InsertPastedRuns(*m_controls.MmoText, PlainPastedRuns(text, style));
}
