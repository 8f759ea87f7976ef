/*
 * Reports errors either through a reporter set by SetErrorReporter or, when none is set, through a
 * critical box offering Continue and End Program. FileErrorText builds a translated file-error
 * message. It translates an action or reason only when it matches the fixed word table, and shows
 * any other words as given.
 */
#include "editor/widgets/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/system.h"

namespace {

// The reporter is a function-local static, so it exists from its first use and stays empty until
// SetErrorReporter assigns one.
std::function<void(const std::string&)>& Reporter() {
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

void EndProgram() {
    // An error while the window is first shown comes before the event loop runs, and a loop
    // that is not running cannot be asked to end.
    if (QThread::currentThread()->loopLevel() == 0) {
        // Writes out every buffered output stream before the process ends.
        std::fflush(nullptr);
        EndProcess(0);
    }
    QApplication::exit(0);
}

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromStdString(message));
    QPushButton* goOn =
        box.addButton(QApplication::translate("ErrorBox", "Continue"), QMessageBox::AcceptRole);
    QPushButton* end = box.addButton(QApplication::translate("ErrorBox", "End Program"),
                                     QMessageBox::DestructiveRole);
    // Continue is both the default button and the Esc button, so Enter, Esc and closing all go on;
    // only a click on End Program ends.
    box.setDefaultButton(goOn);
    box.setEscapeButton(goOn);
    box.exec();
    if (box.clickedButton() == end) EndProgram();
}

// The words of the file layer, which has no Qt, for the translations.
constexpr const char* kFileErrorWords[] = {
    QT_TRANSLATE_NOOP("FileError", "Cannot create file"),
    QT_TRANSLATE_NOOP("FileError", "Cannot write file"),
    QT_TRANSLATE_NOOP("FileError", "Cannot read file"),
    QT_TRANSLATE_NOOP("FileError", "Cannot open file"),
    QT_TRANSLATE_NOOP("FileError", "Cannot create a file in the folder"),
    QT_TRANSLATE_NOOP("FileError", "It is not a regular file."),
};

// std::find compares the words with each table entry by content. Example: "Cannot open file" is
// translated, while words outside the table, such as the system's reason, are decoded from the
// local 8-bit encoding and left as they are.
QString FileErrorWords(const std::string& words) {
    const auto known = std::find(std::begin(kFileErrorWords), std::end(kFileErrorWords), words);
    return known != std::end(kFileErrorWords) ? QCoreApplication::translate("FileError", *known)
                                              : QString::fromLocal8Bit(words.c_str());
}

}  // namespace

// Example: action "Cannot open file", path "/tmp/a.tpt" and reason "It is not a regular file."
// give: Cannot open file "/tmp/a.tpt". It is not a regular file.
std::string FileErrorText(const FileError& error) {
    return QCoreApplication::translate("FileError", "%1 \"%2\". %3")
        .arg(FileErrorWords(error.action), QString::fromLocal8Bit(error.path.c_str()),
             FileErrorWords(error.reason))
        .toStdString();
}

// When a reporter is set it replaces the box entirely, so no box is shown.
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
