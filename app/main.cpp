#include "app/lumacue_application.h"
#include "app/run_mode.h"
#include "editor/form_dialog.h"

int main(int argc, char** argv) {
    LumacueApplication application(argc, argv);
    TFormDialog FormDialog(ChooseRunMode(std::vector<std::string>(argv, argv + argc)));
    FormDialog.show();
    return application.exec();
}
