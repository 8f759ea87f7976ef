#include <QTextEdit>
#include <QTimer>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "editor/text_reflow.h"
#include "platform/desktop.h"
#include "script/script_file.h"
#include "script/script_settings.h"

std::string TempScriptFile;

void TFormDialog::PresentOnShow(std::string scriptPath, PresentationStart start) {
    m_presentScriptPath = std::move(scriptPath);
    m_startPresentation = std::move(start);
}

void TFormDialog::FormShow() {
    QString text = MmoText->toPlainText();
    text.replace('\n', "\r\n");
    text = QString::fromStdString(ReflowParagraphs(text.toStdString()));
    text.replace("\r\n", "\n");
    RichText->SetText(text);

    ColorChanged();
    TempScriptFile = LocalDataFolder() + "temp.tmp";
    if (m_presentScriptPath) TmrAnimate->start();
}

void TFormDialog::TmrAnimateTimer() {
    TmrAnimate->stop();
    StringList script = ReadScriptFile(*m_presentScriptPath);
    StringListToVars(script, ScriptSettings);
    m_startPresentation(ScriptSettings, std::move(script));
}
