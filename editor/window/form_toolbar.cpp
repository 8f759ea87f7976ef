#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <vector>

#include "editor/operator/operator_session.h"
#include "editor/text/rich_text_control.h"
#include "editor/window/form_dialog.h"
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

// A settings control the user changed counts like a typed key: the settings are part of the
// script, and New or Load must not drop them without asking. Filling the controls from a file
// (SetVars) runs no handler and so counts nothing.
void TFormDialog::SettingsEdited() {
    TextModified = true;
    if (m_operator != nullptr) m_operator->SettingsEdited();
}

void TFormDialog::MmoTextKeyUp() {
    UpdateToolbar();
}

// The text control previews the presentation: the whole text in the default font colour, plain,
// on the editor's background. Formatting given to runs is overwritten on purpose, but it is the
// user's work: the preview is one step that Undo takes back, and it counts as a change when it
// changed any run.
void TFormDialog::ColorChanged() {
    GetVars();
    m_controls.RichText->SetBackgroundColor(EditorBackColor);
    const int selStart = m_controls.RichText->SelStart();
    const int selLength = m_controls.RichText->SelLength();
    const std::vector<TStyleStretch> before = m_controls.RichText->StyleStretches();

    const TIntFontParams atStart = m_controls.RichText->GetTextAttributes(selStart);
    TIntFontParams params;
    params.face = atStart.face;
    params.size = atStart.size;
    params.color = ScriptSettings.FontColor;

    m_controls.RichText->BeginEditBlock();
    m_controls.RichText->SelectAll();
    m_controls.RichText->SetTextAttributes(m_controls.RichText->SelStart(),
                                           m_controls.RichText->SelLength(), params);
    m_controls.RichText->EndEditBlock();
    m_controls.RichText->SetSelStart(selStart);
    m_controls.RichText->SetSelLength(selLength);
    if (m_controls.RichText->StyleStretches() != before) TextModified = true;
}

// Text typed into a new or loaded script continues its first run; an empty one starts in the
// font colour, plain: never in the format the caret had in the text before.
void TFormDialog::ResetTypingFormat() {
    TIntFontParams params;
    if (m_controls.RichText->TextLength() > 0) {
        params = m_controls.RichText->CharAttributes(0);
    } else {
        params = m_controls.RichText->GetTextAttributes(m_controls.RichText->SelStart());
        params.color = FontColorChosen();
        params.bold = false;
        params.italic = false;
        params.underline = false;
        params.strikeOut = false;
    }
    m_controls.RichText->SetSelStart(0);
    m_controls.RichText->SetTextAttributes(0, 0, params);
    UpdateToolbar();
}

TColor TFormDialog::FontColorChosen() const {
    const int fontItem = m_controls.CmbFontColor->currentIndex();
    return fontItem >= 0 && fontItem < kColorCount ? ColorTable[fontItem] : 0xFFFFFF;
}
