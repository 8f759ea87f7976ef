/*
 * Keeps the folders of recent saves in the program settings, newest first and each once, and later
 * sweeps each of them for stray save copies on a detached thread so the window never waits for a
 * slow folder.
 */
#include "editor/window/save_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "platform/program_settings.h"

namespace {

constexpr char kRecentFoldersKey[] = "Saving/recentFolders";

}  // namespace

void RememberSaveFolder(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    QStringList folders = RecentSaveFolders();
    // Removing before prepending keeps each folder once: saving again into the third folder moves
    // it to the front instead of adding a second entry.
    folders.removeAll(folder);
    folders.prepend(folder);
    while (folders.size() > kRecentSaveFolderCount) folders.removeLast();
    ProgramSettings().setValue(kRecentFoldersKey, folders);
}

QStringList RecentSaveFolders() {
    QStringList folders = ProgramSettings().value(kRecentFoldersKey).toStringList();
    // The settings file is the user's to edit: only so many absolute folders count.
    folders.removeIf([](const QString& folder) { return !QDir::isAbsolutePath(folder); });
    while (folders.size() > kRecentSaveFolderCount) folders.removeLast();
    return folders;
}

void RemoveStrayCopiesInRecentFolders() {
    std::vector<std::string> paths;
    for (const QString& folder : RecentSaveFolders()) {
        paths.push_back(QFile::encodeName(folder).toStdString());
    }
    // The thread gets its own moved copy of the paths, already in file-system encoding; being
    // detached, it is never joined and can outlive this call.
    std::thread([paths = std::move(paths)] {
        for (const std::string& folder : paths) RemoveStraySaveCopies(folder);
    }).detach();
}
