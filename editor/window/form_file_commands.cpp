#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "documents/document_reader.h"
#include "editor/recovery/file_change_watch.h"
#include "editor/text/legacy_encoding.h"
#include "editor/text/rich_text_control.h"
#include "editor/text/text_import.h"
#include "editor/widgets/error_box.h"
#include "editor/window/form_dialog.h"
#include "editor/window/save_folders.h"
#include "platform/file_version.h"
#include "script/run_records.h"
#include "script/script_file.h"
#include "script/script_settings.h"

namespace {

// True when the text of a run that a save writes holds `marker`. A marker split over two
// differently formatted runs is stored safely, one part in each record: no reader takes the
// header or end marker between them for part of it.
bool RunTextHolds(const TRichTextControl& control, std::string_view marker) {
    const QString text = control.Text();
    const QString markerText = QString::fromUtf8(marker.data(), marker.size());
    if (!text.contains(markerText)) return false;
    for (const TStyleStretch& stretch : control.StyleStretches()) {
        if (QStringView(text).mid(stretch.start, stretch.length).contains(markerText)) return true;
    }
    return false;
}

// Reading the file back ends the run at the end marker and drops the rest of it.
bool RunTextHoldsEndMarker(const TRichTextControl& control) {
    return RunTextHolds(control, kEndMarker);
}

// The presentation takes every "[@$" for a run header and leaves out the 15 characters from
// there on: "Costs [@$ABCDEFGHIJKL] and" shows as "Costs ] and".
bool RunTextHoldsHeaderStart(const TRichTextControl& control) {
    return RunTextHolds(control, "[@$");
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
    if (RunTextHoldsEndMarker(*m_controls.RichText) && !UserPrompts().AskSaveDespiteEndMarker()) {
        return false;
    }
    return !RunTextHoldsHeaderStart(*m_controls.RichText) ||
           UserPrompts().AskSaveDespiteRunHeader();
}

// The questions ConfirmStorableText() asks, as statements: an edit sent while presenting has no
// one to answer them, so it is not sent.
QString TFormDialog::UnstorableTextReason() const {
    if (RunTextHoldsEndMarker(*m_controls.RichText)) {
        return tr(
            "The text contains \"[!SECTIONEND@]\", which the script format cannot store; "
            "the text after it would be lost.");
    }
    if (RunTextHoldsHeaderStart(*m_controls.RichText)) {
        return tr(
            "The text contains \"[@$\", which the presentation reads as the start of a "
            "colour mark; it would leave out these three characters and the twelve after "
            "them.");
    }
    return {};
}

// Writes the settings and the formatted text to CurrentFileName; false when there is no name.
// A failed write throws and leaves TextModified as it was.
bool TFormDialog::DoSaveText() {
    if (CurrentFileName.isEmpty()) return false;
    StringList script = FillVars();
    AddFormatStrings(script);
    WriteScriptFile(QFile::encodeName(CurrentFileName).toStdString(), script);
    TextModified = false;
    RememberSaveFolder(CurrentFileName);
    return true;
}

void TFormDialog::BtnNewClick() {
    if (!CheckSave()) return;
    m_controls.RichText->Clear();
    ResetTypingFormat();
    CurrentFileName.clear();
    m_controls.RichText->SetFocus();
    LeaveFileOnDisk();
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
        LeaveFileOnDisk();
        return;
    }
    if (IsDocumentFile(fileName)) {
        ImportDocument(fileName);
        return;
    }

    // Taken before reading: a write in between shows as a change since the load.
    const std::optional<FileVersion> version =
        FileVersionOf(QFile::encodeName(fileName).toStdString());
    StringList script = ReadScriptFile(QFile::encodeName(fileName).toStdString());
    TScriptSettings settings = ScriptSettings;
    StringListToVars(script, settings);
    // Scripts that are not UTF-8 come from older tools, which wrote the system code page.
    const bool legacy = MakeLinesUtf8(script);
    ScriptSettings = settings;
    SetVars();
    StringListToText(script);
    TextModified = false;
    CurrentFileName = fileName;
    m_fileWatch->Remember(fileName, version);
    UserPrompts().HideChangedOnDisk();
    if (legacy) UserPrompts().TellNotUtf8(fileName);
}

void TFormDialog::BtnSaveClick() {
    if (!ConfirmStorableText()) return;
    if (CurrentFileName.isEmpty()) {
        SaveAsChosenName();
    } else {
        SaveOwnFile();
    }
}

void TFormDialog::BtnSaveAsClick() {
    if (ConfirmStorableText()) SaveAsChosenName();
}

// The name is taken before writing, so after a failed write Save retries the new name.
void TFormDialog::SaveAsChosenName() {
    const std::optional<QString> chosen = UserPrompts().ChooseScriptToSave();
    if (!chosen) return;
    CurrentFileName = *chosen;
    SaveOwnFile();
}

// The user's own save, unlike Start's: another program's version of the file is not replaced
// without asking, and what is written becomes the version the editor knows.
void TFormDialog::SaveOwnFile() {
    if (m_fileWatch->ChangedSince(CurrentFileName) &&
        !UserPrompts().AskOverwriteChangedFile(CurrentFileName)) {
        return;
    }
    DoSaveText();
    m_fileWatch->Remember(CurrentFileName,
                          FileVersionOf(QFile::encodeName(CurrentFileName).toStdString()));
    UserPrompts().HideChangedOnDisk();
}

std::optional<FileVersion> TFormDialog::OwnFileVersion() const {
    return m_fileWatch->RememberedVersion(CurrentFileName);
}

void TFormDialog::RememberOwnFileVersion(std::optional<FileVersion> version) {
    if (CurrentFileName.isEmpty()) {
        LeaveFileOnDisk();
        return;
    }
    m_fileWatch->Remember(CurrentFileName, version);
}

// The text no longer belongs to a file on disk: changes there are none of its business.
void TFormDialog::LeaveFileOnDisk() {
    m_fileWatch->Forget();
    UserPrompts().HideChangedOnDisk();
}

void TFormDialog::ScriptFileChanged(const QString& fileName) {
    if (fileName != CurrentFileName) return;
    UserPrompts().ShowChangedOnDisk(fileName,
                                    [this, fileName] { Guarded([&] { Reload(fileName); }); });
}

// Like Load: unsaved text is not dropped without the usual question.
void TFormDialog::Reload(const QString& fileName) {
    if (!CheckSave()) return;
    LoadFromFile(fileName);
}
