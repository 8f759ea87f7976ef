#include <QTextEdit>
#include <QTimer>

#include "editor/form_dialog.h"
#include "editor/legacy_encoding.h"
#include "editor/rich_text_control.h"
#include "editor/text_reflow.h"
#include "editor/window_input_block.h"
#include "platform/desktop.h"
#include "script/script_file.h"
#include "script/script_settings.h"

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
    if (TempScriptFile.empty()) TempScriptFile = LocalDataFolder() + "temp.tmp";
    if (m_presentScriptPath) {
        // The window stands for the moments before the presentation covers it. A click on its
        // Start (or Save) then would write the sample text over the script being presented and
        // launch another presentation, so none of its controls may act meanwhile.
        m_startupInputBlock = new WindowInputBlock(this);
        m_controls.TmrAnimate->start();
    }
}

void TFormDialog::TmrAnimateTimer() {
    m_controls.TmrAnimate->stop();
    try {
        StringList script = ReadScriptFile(*m_presentScriptPath);
        StringListToVars(script, ScriptSettings);
        MakeLinesUtf8(script);
        m_startPresentation(ScriptSettings, std::move(script));
    } catch (...) {
        // No presentation: the window is the editor from now on.
        delete m_startupInputBlock;
        m_startupInputBlock = nullptr;
        throw;
    }
}
