/*
 * Offers print and export of the script: Save as's context menu and Ctrl+P lead to handlers that
 * render the rich text's runs in the look CurrentPrintLook() gives, or write its text, to a chosen
 * file. InstallExport() builds the actions, each routed through Guarded() so its errors are
 * reported. The checkable ink-friendly action is the state CurrentPrintLook() reads, so
 * InstallExport() must run before any print or export.
 */
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

#include "editor/text/rich_text_control.h"
#include "editor/text/script_export.h"
#include "editor/widgets/error_box.h"
#include "editor/window/form_dialog.h"
#include "editor/window/form_shortcuts.h"

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("ScriptExport", text);
}

// Writes the file in one step: a failed write leaves what was there.
void WriteExport(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    // A short write counts as a failure too; only commit() replaces the target, so any failure
    // keeps the old file and reports the save file's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(
            QCoreApplication::translate("ScriptExport", "Could not write %1: %2")
                .arg(fileName, file.errorString())
                .toStdString());
    }
}

}  // namespace

// Print and the exports are offered by Save as's context menu; Ctrl+P prints.
void TFormDialog::InstallExport() {
    QPushButton* button = m_controls.BtnSaveAs;
    button->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The member function pointer is captured by value, because the connected lambda outlives this
    // call.
    const auto add = [&](const char* text, auto handler) {
        auto* action = new QAction(Translated(text), button);
        connect(action, &QAction::triggered, this,
                [this, handler] { Guarded([&] { (this->*handler)(); }); });
        button->addAction(action);
        return action;
    };
    // Print is kept so that Ctrl+P triggers the very same action, with the same error reporting.
    QAction* print =
        add(QT_TRANSLATE_NOOP("ScriptExport", "Print..."), &TFormDialog::PrintScriptText);
    add(QT_TRANSLATE_NOOP("ScriptExport", "Export as PDF..."), &TFormDialog::ExportPdf);
    add(QT_TRANSLATE_NOOP("ScriptExport", "Export as plain text..."),
        &TFormDialog::ExportPlainText);
    add(QT_TRANSLATE_NOOP("ScriptExport", "Export as Markdown..."), &TFormDialog::ExportMarkdown);
    m_inkFriendly = new QAction(
        QCoreApplication::translate("ScriptExport", "Ink-friendly colours on white"), button);
    m_inkFriendly->setCheckable(true);
    // Ink-friendly is the default look; unchecked, the print shows the stage's colours.
    m_inkFriendly->setChecked(true);
    button->addAction(m_inkFriendly);
    AddShortcut(*this, KeysFor(QKeySequence::Print, "Ctrl+P"), [print] { print->trigger(); });
}

PrintLook TFormDialog::CurrentPrintLook() const {
    PrintLook look;
    look.colors = m_inkFriendly->isChecked() ? PrintColors::kInkFriendly : PrintColors::kAsOnStage;
    const int backItem = m_controls.CmbBackColor->currentIndex();
    // With no valid choice, such as index -1 for an empty list, the page's back colour falls back
    // to black.
    look.backColor = backItem >= 0 && backItem < kColorCount ? ColorTable[backItem] : 0x000000;
    return look;
}

void TFormDialog::PrintScriptText() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    PrintScript(printer, ScriptRuns(*m_controls.RichText), CurrentPrintLook());
}

void TFormDialog::ExportPdf() {
    const std::optional<QString> chosen = UserPrompts().ChooseExportFile(
        Translated(QT_TRANSLATE_NOOP("ScriptExport", "PDF (*.pdf)")), "pdf");
    if (!chosen) return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The PDF title drops only the last suffix: "notes.v2.pdf" gives "notes.v2".
        writer.setTitle(QFileInfo(*chosen).completeBaseName());
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        PrintScript(writer, ScriptRuns(*m_controls.RichText), CurrentPrintLook());
    }
    WriteExport(*chosen, bytes);
}

void TFormDialog::ExportPlainText() {
    const std::optional<QString> chosen = UserPrompts().ChooseExportFile(
        Translated(QT_TRANSLATE_NOOP("ScriptExport", "Plain text (*.txt)")), "txt");
    // Plain text drops all formatting and is written as UTF-8.
    if (chosen) WriteExport(*chosen, m_controls.RichText->Text().toUtf8());
}

void TFormDialog::ExportMarkdown() {
    const std::optional<QString> chosen = UserPrompts().ChooseExportFile(
        Translated(QT_TRANSLATE_NOOP("ScriptExport", "Markdown (*.md)")), "md");
    if (chosen) WriteExport(*chosen, MarkdownOf(ScriptRuns(*m_controls.RichText)).toUtf8());
}
