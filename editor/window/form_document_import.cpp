#include "editor/text/document_import.h"
#include "editor/text/rich_text_control.h"
#include "editor/widgets/error_box.h"
#include "editor/window/form_dialog.h"

// The document replaces the text only once it has been read whole: a document that fails
// leaves the text, its file and its state as they were.
void TFormDialog::ImportDocument(const QString& fileName) {
    if (m_documentImport == nullptr) m_documentImport = new DocumentImport(this);
    m_documentImport->Start(
        fileName,
        [this](std::vector<ImportedRun> runs) {
            Guarded([&] {
                ShowImportedRuns(runs);
                LeaveFileOnDisk();
                m_controls.RichText->SetFocus();
            });
        },
        [](const QString& message) { ShowError(message.toStdString()); });
}

bool TFormDialog::ImportingDocument() const {
    return m_documentImport != nullptr && m_documentImport->Busy();
}
