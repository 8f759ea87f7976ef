#include <QFile>
#include <QFileInfo>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "editor/text_import.h"
#include "script/run_records.h"
#include "script/script_file.h"
#include "script/script_settings.h"

namespace {

// True when the text of a run that a save writes holds the end marker: reading the file back
// ends the run there and drops the rest of it. (A marker split over two differently formatted
// runs is stored safely, one part in each record.)
bool RunTextHoldsEndMarker(const TRichTextControl& control) {
    const QString text = control.Text();
    const QString marker = QString::fromUtf8(kEndMarker.data(), kEndMarker.size());
    if (!text.contains(marker)) return false;
    for (const TStyleStretch& stretch : control.StyleStretches()) {
        if (QStringView(text).mid(stretch.start, stretch.length).contains(marker)) return true;
    }
    return false;
}

// Bytes that are not UTF-8 come back from decoding and encoding as U+FFFD: exactly what the
// editor will show and save in their place.
bool IsUtf8(const StringList& lines) {
    for (const std::string& line : lines) {
        const QByteArrayView bytes(line.data(), static_cast<qsizetype>(line.size()));
        if (QString::fromUtf8(bytes).toUtf8() != bytes) return false;
    }
    return true;
}

}  // namespace

void TFormDialog::SetUserPrompts(std::unique_ptr<TUserPrompts> prompts) {
    m_userPrompts = std::move(prompts);
}

TUserPrompts& TFormDialog::UserPrompts() {
    if (!m_userPrompts) m_userPrompts = std::make_unique<TDialogPrompts>(this);
    return *m_userPrompts;
}

// True when the caller may discard the text: nothing typed since the last save or load, the
// user saved it, or the user chose not to.
bool TFormDialog::CheckSave() {
    if (!TextModified) return true;
    switch (UserPrompts().AskSaveText()) {
        case TSaveAnswer::Yes:
            BtnSaveClick();
            return !TextModified;
        case TSaveAnswer::No:
            return true;
        case TSaveAnswer::Cancel:
            break;
    }
    return false;
}

// Every change of the text's characters by the user counts, however it was made.
void TFormDialog::MmoTextEdited() {
    TextModified = true;
}

// True when the text can be stored as it is, or the user chose to save it all the same.
bool TFormDialog::ConfirmStorableText() {
    return !RunTextHoldsEndMarker(*m_controls.RichText) || UserPrompts().AskSaveDespiteEndMarker();
}

// Writes the settings and the formatted text to CurrentFileName; false when there is no name.
// A failed write throws and leaves TextModified as it was.
bool TFormDialog::DoSaveText() {
    if (CurrentFileName.isEmpty()) return false;
    StringList script = FillVars();
    AddFormatStrings(script);
    WriteScriptFile(QFile::encodeName(CurrentFileName).toStdString(), script);
    TextModified = false;
    return true;
}

void TFormDialog::BtnNewClick() {
    if (!CheckSave()) return;
    m_controls.RichText->Clear();
    ResetTypingFormat();
    CurrentFileName.clear();
    m_controls.RichText->SetFocus();
}

// Everything is read and checked before the first control changes, so a file that fails to
// load leaves the editor as it was.
void TFormDialog::BtnLoadClick() {
    if (!CheckSave()) return;
    const std::optional<QString> chosen = UserPrompts().ChooseScriptToOpen();
    if (!chosen) return;
    LoadFromFile(*chosen);
    m_controls.RichText->SetFocus();
}

void TFormDialog::FileDropped(const QString& fileName) {
    if (!CheckSave()) return;
    LoadFromFile(fileName);
    m_controls.RichText->SetFocus();
}

void TFormDialog::LoadFromFile(const QString& fileName) {
    const QFileInfo file(fileName);
    if (!file.exists() || file.isDir()) return;
    if (IsImportedTextFile(fileName)) {
        ImportText(fileName);
        return;
    }

    StringList script = ReadScriptFile(QFile::encodeName(fileName).toStdString());
    const bool utf8 = IsUtf8(script);
    TScriptSettings settings = ScriptSettings;
    StringListToVars(script, settings);
    ScriptSettings = settings;
    SetVars();
    StringListToText(script);
    TextModified = false;
    CurrentFileName = fileName;
    if (!utf8) UserPrompts().TellNotUtf8(fileName);
}

void TFormDialog::BtnSaveClick() {
    if (!ConfirmStorableText()) return;
    if (!DoSaveText()) SaveAsChosenName();
}

void TFormDialog::BtnSaveAsClick() {
    if (ConfirmStorableText()) SaveAsChosenName();
}

// The name is taken before writing, so after a failed write Save retries the new name.
void TFormDialog::SaveAsChosenName() {
    const std::optional<QString> chosen = UserPrompts().ChooseScriptToSave();
    if (!chosen) return;
    CurrentFileName = *chosen;
    DoSaveText();
}
