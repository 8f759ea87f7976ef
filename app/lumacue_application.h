#pragma once

#include <QApplication>

// The application object. Handlers report their own errors; an exception that still
// escapes one is reported here, so the event loop goes on.
class LumacueApplication : public QApplication {
public:
    LumacueApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
