#include "editor/widgets/user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Load also brings in drafts written elsewhere, as a new script, and scripts named without the
// script suffix.
QStringList OpenFilters() {
    return {kScriptFilter, QCoreApplication::translate("UserPrompts", kPlainTextFilter),
            QCoreApplication::translate("UserPrompts", kMarkdownFilter),
            QCoreApplication::translate("UserPrompts", kDocumentsFilter),
            QCoreApplication::translate("UserPrompts", kAllFilesFilter)};
}

// TOpenDialog
// Qt adds the default suffix to every name typed without a dot, so a script named "talk" could
// not be opened. The suffix is added only when the name as typed names no file and the name with
// the suffix does: "talk" opens talk.tpt only where there is no "talk".
class TOpenDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        if (typed.size() == 1 && !QFileInfo::exists(typed.front()) &&
            QFileInfo::exists(typed.front() + '.' + kScriptSuffix)) {
            setDefaultSuffix(kScriptSuffix);
        }
        QFileDialog::accept();
    }
};

std::optional<QString> RunFileDialog(QFileDialog& dialog, const QStringList& filters) {
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

// A warning with Yes and No, No for Esc and Enter: true for Yes.
bool AskYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("UserPrompts", "Warning"),
                    question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

TSaveAnswer TDialogPrompts::AskSaveText() {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("UserPrompts", "Warning"),
                    kSaveQuestion, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    m_parent);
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
    TOpenDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's check for an existing file would add the suffix before TOpenDialog decides; a name
    // that names no file loads nothing.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!m_lastOpenedName.isEmpty()) dialog.selectFile(m_lastOpenedName);
    const std::optional<QString> chosen = RunFileDialog(dialog, OpenFilters());
    if (chosen) m_lastOpenedName = *chosen;
    return chosen;
}

std::optional<QString> TDialogPrompts::ChooseScriptToSave() {
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(kScriptSuffix);
    return RunFileDialog(dialog, {kScriptFilter});
}

std::optional<QString> TDialogPrompts::ChooseExportFile(const QString& filter,
                                                        const QString& suffix) {
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    return RunFileDialog(dialog, {filter});
}

bool TDialogPrompts::AskSaveDespiteEndMarker() {
    return AskYesNo(m_parent, QCoreApplication::translate("UserPrompts", kEndMarkerQuestion));
}

bool TDialogPrompts::AskSaveDespiteRunHeader() {
    return AskYesNo(m_parent, QCoreApplication::translate("UserPrompts", kRunHeaderQuestion));
}

QString NotUtf8Notice(const QString& fileName) {
    return QCoreApplication::translate(
               "UserPrompts",
               "%1 is not UTF-8 text; it was read as Windows-1252 and will be saved as UTF-8")
        .arg(fileName);
}

QString ChangedSinceLoadQuestion(const QString& fileName) {
    return QCoreApplication::translate("UserPrompts",
                                       "%1 was changed by another program since you loaded it.")
        .arg(fileName);
}

QString ChangedOnDiskNotice(const QString& fileName) {
    return QCoreApplication::translate(
               "UserPrompts",
               "%1 was changed by another program. Reload it to see that version; until then the "
               "editor keeps your text as it is.")
        .arg(fileName);
}

void TDialogPrompts::TellNotUtf8(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("UserPrompts", "Warning"),
                    NotUtf8Notice(fileName), QMessageBox::Ok, m_parent);
    box.exec();
}

// Cancel is the default: Enter or Esc keeps the other program's version.
bool TDialogPrompts::AskOverwriteChangedFile(const QString& fileName) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("UserPrompts", "Warning"),
                    ChangedSinceLoadQuestion(fileName), QMessageBox::Cancel, m_parent);
    const QPushButton* overwrite = box.addButton(
        QCoreApplication::translate("UserPrompts", "Overwrite"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == overwrite;
}

// The notice does not hold the editor: the user may go on writing and reload later, or never.
void TDialogPrompts::ShowChangedOnDisk(const QString& fileName, std::function<void()> reload) {
    HideChangedOnDisk();
    auto* box = new QMessageBox(QMessageBox::Information, "Lumacue Pro",
                                ChangedOnDiskNotice(fileName), QMessageBox::Close, m_parent);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Keys typed into the text must not land in the notice, whose Space would press a button.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    const QPushButton* reloadButton = box->addButton(
        QCoreApplication::translate("UserPrompts", "Reload"), QMessageBox::AcceptRole);
    box->setDefaultButton(QMessageBox::Close);
    QObject* context = m_parent != nullptr ? static_cast<QObject*>(m_parent) : qApp;
    QObject::connect(box, &QMessageBox::buttonClicked, context,
                     [reloadButton, context, reload = std::move(reload)](QAbstractButton* button) {
                         // After the notice has gone: the reload may ask its own questions.
                         if (button == reloadButton) QTimer::singleShot(0, context, reload);
                     });
    m_changedOnDisk = box;
    box->show();
}

void TDialogPrompts::HideChangedOnDisk() {
    if (m_changedOnDisk) m_changedOnDisk->close();
}
