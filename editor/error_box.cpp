#include "editor/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "platform/system.h"

namespace {

std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void EndProgram() {
    // An error while the window is first shown comes before the event loop runs, and a loop
    // that is not running cannot be asked to end.
    if (QThread::currentThread()->loopLevel() == 0) {
        std::fflush(nullptr);
        EndProcess(0);
    }
    QApplication::exit(0);
}

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(message));
    QPushButton* goOn = box.addButton("Continue", QMessageBox::AcceptRole);
    QPushButton* end = box.addButton("End Program", QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    if (box.clickedButton() == end) EndProgram();
}

}  // namespace

void ShowError(const std::string& message) {
    if (Reporter()) {
        Reporter()(message);
    } else {
        ShowErrorBox(message);
    }
}

void SetErrorReporter(std::function<void(const std::string&)> reporter) {
    Reporter() = std::move(reporter);
}
