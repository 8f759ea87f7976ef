#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/lumacue_application.h"
#include "app/run_mode.h"
#include "app/script_to_present.h"
#include "app/translations.h"
#include "editor/window/form_dialog.h"
#include "editor/window/hot_exit.h"
#include "editor/window/save_folders.h"
#include "editor/writing/script_markers.h"
#include "platform/connected_screens.h"
#include "platform/font_configuration.h"
#include "platform/presentation_process.h"
#include "platform/startup_phases.h"
#include "platform/system.h"
#include "presenter/presentation_window.h"
#include "presenter/presenter.h"
#include "script/presentation_options.h"

namespace {

// The window that stood for the moments before the presentation covered the screen. Left
// there, frozen behind the picture, it could be clicked, switched to with Alt+Tab or killed as
// "not responding", taking the live prompt with it: once the picture is up, it goes.
void WithdrawStartWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
}

// The presentation of a loaded script, on the screen the user chose and laid out for its size,
// with its control channel announced for its path and fitted to its target duration when the
// user asks for that.
PresentationStart PresentOnChosenScreen(const StartupRequest& startup) {
    const QString absolute =
        QFileInfo(QString::fromStdString(startup.scriptPath)).absoluteFilePath();
    return [absolute, target = startup.targetSeconds](const TScriptSettings& settings,
                                                      StringList runSection) {
        PresentationOptions options = LoadPresentationOptions();
        options.targetSeconds = target ? target : LoadTargetSeconds(absolute);
        StartPresentation(settings, std::move(runSection), options, ConnectedScreens(),
                          WithdrawStartWindows, absolute.toStdString(), LoadScriptToPresent);
    };
}

}  // namespace

int main(int argc, char** argv) {
    MarkStartupPhase("main");
    IgnoreFileSizeSignal();
    if (!MissingDisplayMessage(std::getenv).empty()) {
        // The message in the user's language needs an application, one that needs no display.
        QCoreApplication messages(argc, argv);
        InstallTranslations(messages);
        std::fprintf(stderr, "%s\n", MissingDisplayMessage(std::getenv).c_str());
        return 1;
    }
    // Qt takes the arguments it knows ("-reverse", "-style …") out of argv; a script may be
    // named like one, so the run mode is read from the command line as it was given.
    const StartupRequest startup = ChooseRunMode(std::vector<std::string>(argv, argv + argc));
    if (startup.presentScript) AcceptFrontRequests();
    // The first window needs the font configuration; it is read while Qt connects to the display,
    // and is there before the first window asks for it: two threads that both found none would
    // both read it.
    std::jthread fontConfiguration(LoadFontConfiguration);
    LumacueApplication application(argc, argv);
    fontConfiguration.join();
    MarkStartupPhase("qt-ready");
    // Invisible work of the presentation, done while its start window is being made and shown.
    if (startup.presentScript) StartGlutInBackground();
    TFormDialog FormDialog;
    if (startup.presentScript) {
        FormDialog.PresentOnShow(startup.scriptPath, PresentOnChosenScreen(startup));
    } else {
        EnableHotExit(FormDialog);
        FormDialog.EnableRemoteControl();
        RemoveStrayCopiesInRecentFolders();
    }
    FormDialog.show();
    return application.exec();
}
