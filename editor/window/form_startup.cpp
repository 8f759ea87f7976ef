#include <QTextEdit>
#include <QTimer>
#include <exception>

#include "documents/document_reader.h"
#include "editor/operator/presented_script.h"
#include "editor/text/document_import.h"
#include "editor/text/legacy_encoding.h"
#include "editor/text/rich_text_control.h"
#include "editor/text/text_reflow.h"
#include "editor/widgets/window_input_block.h"
#include "editor/window/form_dialog.h"
#include "editor/window/writing_aids.h"
#include "platform/desktop.h"
#include "platform/startup_phases.h"
#include "platform/system.h"
#include "script/script_file.h"
#include "script/script_settings.h"

namespace {

// The file a Start wrote for this presentation is of no use to anyone once the presentation ends,
// and nobody else should read it later; a user's own script is never touched.
void RemoveIfPresentedScript(const std::string& path) {
    try {
        if (IsPresentedScript(path, LocalDataFolder())) RemoveFileWhenProcessEnds(path);
    } catch (const std::exception&) {
        // No data folder: no file of ours can be there.
    }
}

}  // namespace

void TFormDialog::PresentOnShow(std::string scriptPath, PresentationStart start) {
    m_presentScriptPath = std::move(scriptPath);
    m_startPresentation = std::move(start);
}

void TFormDialog::FormShow() {
    QString text = m_controls.MmoText->toPlainText();
    text.replace('\n', "\r\n");
    text = QString::fromStdString(ReflowParagraphs(text.toStdString()));
    text.replace("\r\n", "\n");
    m_controls.RichText->SetText(text);

    ColorChanged();
    // The opening preview is the program's own: nothing to take back, nothing to save. Keys
    // typed from the start go to the text.
    m_controls.RichText->ClearUndoHistory();
    TextModified = false;
    m_controls.RichText->SetFocus();
    if (m_presentScriptPath) {
        // The window stands for the moments before the presentation covers it. A click on its
        // Start (or Save) then would write the sample text over the script being presented and
        // launch another presentation, so none of its controls may act meanwhile.
        m_startupInputBlock = new WindowInputBlock(this);
        m_controls.TmrAnimate->start();
        MarkStartupPhase("start-window-shown");
    }
}

void TFormDialog::TmrAnimateTimer() {
    m_controls.TmrAnimate->stop();
    MarkStartupPhase("start-timer");
    try {
        // A document is presented in the settings the editor has.
        const QString path = QString::fromStdString(*m_presentScriptPath);
        StringList script = IsDocumentFile(path) ? DocumentScript(path, ScriptSettings)
                                                 : ReadScriptFile(*m_presentScriptPath);
        RemoveIfPresentedScript(*m_presentScriptPath);
        StringListToVars(script, ScriptSettings);
        MakeLinesUtf8(script);
        m_startPresentation(ScriptSettings, std::move(script));
    } catch (...) {
        // No presentation: the window is the editor from now on.
        delete m_startupInputBlock;
        m_startupInputBlock = nullptr;
        m_aids->OpenDictionary();
        throw;
    }
}
