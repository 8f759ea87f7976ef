#include <QTextEdit>
#include <QTimer>

#include "editor/form_dialog.h"
#include "editor/rich_text_control.h"
#include "editor/text_reflow.h"
#include "platform/desktop.h"
#include "presenter/connected_screens.h"
#include "presenter/presentation_options.h"
#include "presenter/presenter.h"
#include "script/script_file.h"
#include "script/script_settings.h"

std::string TempScriptFile;

void TFormDialog::FormShow() {
    QString text = MmoText->toPlainText();
    text.replace('\n', "\r\n");
    text = QString::fromStdString(ReflowParagraphs(text.toStdString()));
    text.replace("\r\n", "\n");
    RichText->SetText(text);

    ColorChanged();
    TempScriptFile = LocalDataFolder() + "temp.tmp";
    if (m_startup.presentScript) TmrAnimate->start();
}

void TFormDialog::TmrAnimateTimer() {
    TmrAnimate->stop();
    PresentationScript = ReadScriptFile(m_startup.scriptPath);
    StringListToVars(PresentationScript, ScriptSettings);
    const OutputScreen screen =
        ApplyPresentationOptions(LoadPresentationOptions(), ConnectedScreens());
    StartPresentation(screen.width, screen.height);
}
