#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>

std::string LocalDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QString folder = data;
    // A fresh account may not have the folder yet. Never fall back to the shared temporary
    // folder, nor to the file system's root: another user could plant a link there under our
    // file's name. The runtime folder is private to the user.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        throw std::runtime_error(
            QCoreApplication::translate("Desktop",
                                        "Cannot use the folder \"%1\" for the program's files, nor "
                                        "a private runtime folder.")
                .arg(data)
                .toStdString());
    }
    if (!folder.endsWith('/')) folder += '/';
    return folder.toStdString();
}

std::string OwnExecutablePath() {
    return QCoreApplication::applicationFilePath().toStdString();
}

bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
}

bool OpenWithDesktop(const std::string& address) {
    const QString text = QString::fromStdString(address);
    const QUrl url = QUrl::fromUserInput(text, QDir::currentPath(), QUrl::AssumeLocalFile);
    return QDesktopServices::openUrl(url);
}
