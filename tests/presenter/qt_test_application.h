#pragma once

#include <QGuiApplication>

// The painter needs a QGuiApplication for fonts; one per test process, made on first use. Qt
// paints into images only, so it needs no display even where GLUT has one.
inline QGuiApplication& TestApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argumentCount = 1;
    static char name[] = "presenter_test";
    static char* arguments[] = {name, nullptr};
    static QGuiApplication application(argumentCount, arguments);
    return application;
}
