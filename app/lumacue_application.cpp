#include "app/lumacue_application.h"

#include "app/app_icon.h"
#include "editor/error_box.h"

LumacueApplication::LumacueApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(MakeAppIcon());
    setApplicationName("Lumacue Pro");
    setApplicationDisplayName("Lumacue Pro");
}

bool LumacueApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
