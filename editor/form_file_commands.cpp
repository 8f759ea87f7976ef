#include <QFile>
#include <QFileInfo>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "editor/text_import.h"
#include "script/script_file.h"
#include "script/script_settings.h"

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
    RichText->Clear();
    CurrentFileName.clear();
}

// Everything is read and checked before the first control changes, so a file that fails to
// load leaves the editor as it was.
void TFormDialog::BtnLoadClick() {
    if (!CheckSave()) return;
    const std::optional<QString> chosen = UserPrompts().ChooseScriptToOpen();
    if (!chosen) return;
    LoadFromFile(*chosen);
}

void TFormDialog::FileDropped(const QString& fileName) {
    if (!CheckSave()) return;
    LoadFromFile(fileName);
}

void TFormDialog::LoadFromFile(const QString& fileName) {
    const QFileInfo file(fileName);
    if (!file.exists() || file.isDir()) return;
    if (IsImportedTextFile(fileName)) {
        ImportText(fileName);
        return;
    }

    StringList script = ReadScriptFile(QFile::encodeName(fileName).toStdString());
    TScriptSettings settings = ScriptSettings;
    StringListToVars(script, settings);
    ScriptSettings = settings;
    SetVars();
    StringListToText(script);
    TextModified = false;
    CurrentFileName = fileName;
}

void TFormDialog::BtnSaveClick() {
    if (!DoSaveText()) BtnSaveAsClick();
}

// The name is taken before writing, so after a failed write Save retries the new name.
void TFormDialog::BtnSaveAsClick() {
    const std::optional<QString> chosen = UserPrompts().ChooseScriptToSave();
    if (!chosen) return;
    CurrentFileName = *chosen;
    DoSaveText();
}
