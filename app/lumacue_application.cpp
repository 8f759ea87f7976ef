#include "app/lumacue_application.h"

#include "app/app_icon.h"
#include "app/translations.h"
#include "editor/widgets/error_box.h"

LumacueApplication::LumacueApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(MakeAppIcon());
    setApplicationName("Lumacue Pro");
    setApplicationDisplayName("Lumacue Pro");
    setApplicationVersion(LUMACUE_VERSION);
    // Lets the desktop match our windows to the installed menu entry and its icon.
    setDesktopFileName(LUMACUE_APP_ID);
    InstallTranslations(*this);
}

bool LumacueApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
