#include "app/app_icon.h"

#include <QDirIterator>

QIcon MakeAppIcon() {
    // One PNG per size, rendered at build time from the SVG that is also installed, so the
    // window, the menu and the file manager show the same picture.
    QIcon icon;
    QDirIterator files(":/app-icon", {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) icon.addFile(files.next());
    return icon;
}
