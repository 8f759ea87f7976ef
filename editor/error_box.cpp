#include "editor/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(message));
    QPushButton* goOn = box.addButton("Continue", QMessageBox::AcceptRole);
    QPushButton* end = box.addButton("End Program", QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    if (box.clickedButton() == end) QApplication::exit(0);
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
