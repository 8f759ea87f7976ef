#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

std::string LocalDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A fresh account may not have the folder yet. Never fall back to the shared temporary
    // folder: another user could plant a link there under our file's name. The runtime folder
    // is private to the user.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
