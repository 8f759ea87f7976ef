#include "platform/program_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include "platform/terminal_text.h"

namespace {

constexpr char kName[] = "Lumacue Pro";

// Where QSettings keeps the user's native settings on this system; it opens that file as soon as
// the object is made, so the check has to come before.
QString UserSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + kName +
           '/' + kName + ".conf";
}

bool IsUsableSettingsFile(const QString& path) {
    const QFileInfo file(path);
    return !file.exists() || file.isFile();
}

// A settings file of this process alone, so that choices made during the session still hold
// until it ends.
QString StandInSettingsFile(const QString& unusable) {
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        std::fprintf(
            stderr, "%s\n",
            qPrintable(QCoreApplication::translate(
                           "ProgramSettings",
                           "lumacue: the settings file %1 is not a regular file; running with "
                           "default settings that are not kept.")
                           .arg(QString::fromStdString(
                               TerminalSafe(QFile::encodeName(unusable).toStdString())))));
        folder = std::make_unique<QTemporaryDir>();
    }
    return folder->filePath("settings.conf");
}

}  // namespace

QSettings ProgramSettings() {
    const QString path = UserSettingsFile();
    if (IsUsableSettingsFile(path)) {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, kName, kName);
    }
    return QSettings(StandInSettingsFile(path), QSettings::IniFormat);
}
