/*
 * Implements the prompts with Qt message boxes and file dialogs that are modal to m_parent. The
 * open and save dialogs share RunFileDialog. The open dialog offers again the name last chosen in
 * it.
 */
#include "editor/user_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Load also brings in drafts written elsewhere, as a new script.
const QStringList kOpenFilters = {kScriptFilter, kPlainTextFilter, kMarkdownFilter};

// Qt adds kScriptSuffix to a name typed without a suffix. Gives nullopt when the dialog is not
// accepted or returns no file, and otherwise gives the first selected file.
std::optional<QString> RunFileDialog(QFileDialog& dialog, const QStringList& filters) {
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(kScriptSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace

// Enter gives Yes. Esc, closing the box or any other result falls to the default branch and gives
// Cancel.
TSaveAnswer TDialogPrompts::AskSaveText() {
    QMessageBox box(QMessageBox::Warning, "Warning", kSaveQuestion,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return TSaveAnswer::Yes;
        case QMessageBox::No:
            return TSaveAnswer::No;
        default:
            return TSaveAnswer::Cancel;
    }
}

std::optional<QString> TDialogPrompts::ChooseScriptToOpen() {
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // m_lastOpenedName changes only on an accepted choice, so cancelling keeps the name offered
    // before.
    if (!m_lastOpenedName.isEmpty()) dialog.selectFile(m_lastOpenedName);
    const std::optional<QString> chosen = RunFileDialog(dialog, kOpenFilters);
    if (chosen) m_lastOpenedName = *chosen;
    return chosen;
}

std::optional<QString> TDialogPrompts::ChooseScriptToSave() {
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return RunFileDialog(dialog, {kScriptFilter});
}

// Both Enter and Esc give No, so only a click on Yes lets the save go ahead.
bool TDialogPrompts::AskSaveDespiteEndMarker() {
    QMessageBox box(QMessageBox::Warning, "Warning", kEndMarkerQuestion,
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// The file name goes first, followed by fixed words that are not translated.
QString NotUtf8Notice(const QString& fileName) {
    return fileName + QString::fromUtf8(
                          " is not UTF-8 text; characters that cannot be read are shown as "
                          "\xEF\xBF\xBD and will be saved that way");
}

void TDialogPrompts::TellNotUtf8(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, "Warning", NotUtf8Notice(fileName), QMessageBox::Ok,
                    m_parent);
    box.exec();
}
