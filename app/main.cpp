#include "app/lumacue_application.h"
#include "app/run_mode.h"
#include "editor/form_dialog.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    // Qt takes the arguments it knows ("-reverse", "-style …") out of argv; a script may be
    // named like one, so the run mode is read from the command line as it was given.
    const StartupRequest startup = ChooseRunMode(std::vector<std::string>(argv, argv + argc));
    LumacueApplication application(argc, argv);
    TFormDialog FormDialog(startup);
    FormDialog.show();
    return application.exec();
}
