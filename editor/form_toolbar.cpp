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
    const TIntFontParams atStart = RichText->GetTextAttributes(RichText->SelStart());
    TIntFontParams params;
    params.face = atStart.face;
    params.size = atStart.size;
    params.bold = BtnBold->isChecked();
    params.italic = BtnItalic->isChecked();
    const int colorIndex = CmbTextColor->currentIndex();
    params.color =
        colorIndex >= 0 && colorIndex < kColorCount ? ColorTable[colorIndex] : atStart.color;
    RichText->SetTextAttributes(RichText->SelStart(), RichText->SelLength(), params);
    RichText->Repaint();
}

// Display only: showing the attributes must not apply them back to the text.
void TFormDialog::UpdateToolbar() {
    const TIntFontParams params = RichText->GetTextAttributes(RichText->SelStart());
    const QSignalBlocker blockBold(BtnBold);
    const QSignalBlocker blockItalic(BtnItalic);
    const QSignalBlocker blockColor(CmbTextColor);
    BtnBold->setChecked(params.bold);
    BtnItalic->setChecked(params.italic);
    const int colorIndex = ColorIndexOf(params.color);
    if (colorIndex >= 0) CmbTextColor->setCurrentIndex(colorIndex);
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
    RichText->SetBackgroundColor(EditorBackColor);
    const int selStart = RichText->SelStart();
    const int selLength = RichText->SelLength();

    const TIntFontParams atStart = RichText->GetTextAttributes(selStart);
    TIntFontParams params;
    params.face = atStart.face;
    params.size = atStart.size;
    params.color = ScriptSettings.FontColor;

    RichText->SelectAll();
    RichText->SetTextAttributes(RichText->SelStart(), RichText->SelLength(), params);
    RichText->SetSelStart(selStart);
    RichText->SetSelLength(selLength);
}
