#include "presenter/window_identity.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSysInfo>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The sizes docks and task switchers ask for; larger ones would only grow the property.
constexpr int kIconSides[] = {16, 32, 48, 64, 128};

// _NET_WM_ICON: for each picture its width, its height, then its pixels row by row as ARGB, one
// 32-bit value each. Xlib takes format-32 data as an array of longs.
std::vector<unsigned long> IconProperty(const QIcon& icon) {
    std::vector<unsigned long> data;
    for (const int side : kIconSides) {
        const QPixmap pixmap = icon.pixmap(side);
        if (pixmap.isNull()) continue;  // a program without an icon: nothing to announce
        const QImage picture =
            pixmap.toImage().convertToFormat(QImage::Format_ARGB32).scaled(side, side);
        data.push_back(static_cast<unsigned long>(picture.width()));
        data.push_back(static_cast<unsigned long>(picture.height()));
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            data.insert(data.end(), row, row + picture.width());
        }
    }
    return data;
}

// The pair Qt gives the editor's windows: the program file's name and the application's name.
void SetWindowClass(Display* display, Window window) {
    QByteArray instance =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
    QByteArray className = QCoreApplication::applicationName().toLocal8Bit();
    XClassHint hint{instance.data(), className.data()};
    XSetClassHint(display, window, &hint);
}

void SetProcessId(Display* display, Window window) {
    const unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    // The id means something only together with the machine it runs on.
    QByteArray host = QSysInfo::machineHostName().toLocal8Bit();
    XTextProperty machine{};
    char* names[] = {host.data()};
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
        XSetWMClientMachine(display, window, &machine);
        XFree(machine.value);
    }
}

void SetIcon(Display* display, Window window) {
    const std::vector<unsigned long> icon = IconProperty(QGuiApplication::windowIcon());
    if (icon.empty()) return;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                    static_cast<int>(icon.size()));
}

void FilteredGlutWarning(const char* format, va_list arguments) {
    if (std::strstr(format, "failed to change screen settings") != nullptr) return;
    std::fputs("Lumacue Pro: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
}

}  // namespace

void IdentifyPresentationWindow() {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) return;
    SetWindowClass(display, window);
    SetProcessId(display, window);
    SetIcon(display, window);
    XFlush(display);
}

void QuietGlutWarnings() {
    glutInitWarningFunc(FilteredGlutWarning);
}
