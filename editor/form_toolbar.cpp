#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "script/script_settings.h"

namespace {

// The list item showing `color`, or -1 when the colour is none of the 16.
int ColorIndexOf(TColor color) {
    for (int index = 0; index < kColorCount; ++index) {
        if (ColorTable[index] == color) return index;
    }
    return -1;
}

}  // namespace

// Every use applies colour, bold and italic together: the whole selection ends up as the toolbar
// shows it, in the face and size found at its start.
void TFormDialog::UpdateEditFont() {
    const TIntFontParams atStart =
        m_controls.RichText->GetTextAttributes(m_controls.RichText->SelStart());
    TIntFontParams params;
    params.face = atStart.face;
    params.size = atStart.size;
    params.bold = m_controls.BtnBold->isChecked();
    params.italic = m_controls.BtnItalic->isChecked();
    const int colorIndex = m_controls.CmbTextColor->currentIndex();
    params.color =
        colorIndex >= 0 && colorIndex < kColorCount ? ColorTable[colorIndex] : atStart.color;
    m_controls.RichText->SetTextAttributes(m_controls.RichText->SelStart(),
                                           m_controls.RichText->SelLength(), params);
    m_controls.RichText->Repaint();
}

// Display only: showing the attributes must not apply them back to the text.
void TFormDialog::UpdateToolbar() {
    const TIntFontParams params =
        m_controls.RichText->GetTextAttributes(m_controls.RichText->SelStart());
    const QSignalBlocker blockBold(m_controls.BtnBold);
    const QSignalBlocker blockItalic(m_controls.BtnItalic);
    const QSignalBlocker blockColor(m_controls.CmbTextColor);
    m_controls.BtnBold->setChecked(params.bold);
    m_controls.BtnItalic->setChecked(params.italic);
    const int colorIndex = ColorIndexOf(params.color);
    if (colorIndex >= 0) m_controls.CmbTextColor->setCurrentIndex(colorIndex);
}

// Any character key counts as a change, whether or not the text really changed.
void TFormDialog::MmoTextKeyPress() {
    TextModified = true;
}

void TFormDialog::MmoTextKeyUp() {
    UpdateToolbar();
}

// The text control previews the presentation: the whole text in the default font colour, plain,
// on the editor's background. Formatting given to runs is overwritten on purpose.
void TFormDialog::ColorChanged() {
    GetVars();
    m_controls.RichText->SetBackgroundColor(EditorBackColor);
    const int selStart = m_controls.RichText->SelStart();
    const int selLength = m_controls.RichText->SelLength();

    const TIntFontParams atStart = m_controls.RichText->GetTextAttributes(selStart);
    TIntFontParams params;
    params.face = atStart.face;
    params.size = atStart.size;
    params.color = ScriptSettings.FontColor;

    m_controls.RichText->SelectAll();
    m_controls.RichText->SetTextAttributes(m_controls.RichText->SelStart(),
                                           m_controls.RichText->SelLength(), params);
    m_controls.RichText->SetSelStart(selStart);
    m_controls.RichText->SetSelLength(selLength);
}
