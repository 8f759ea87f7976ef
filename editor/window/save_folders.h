#pragma once

#include <QString>
#include <QStringList>

// The folders the editor saved scripts in lately, so that a copy a killed save left there is
// removed even when no later save goes to that folder: at the next start.

// RememberSaveFolder()
// Puts the folder of `fileName` first among the recent save folders (at most
// kRecentSaveFolderCount are kept, in the program's settings).
inline constexpr int kRecentSaveFolderCount = 10;
void RememberSaveFolder(const QString& fileName);

// RecentSaveFolders()
// The folders RememberSaveFolder() kept, the latest first.
QStringList RecentSaveFolders();

// RemoveStrayCopiesInRecentFolders()
// Removes the strays of killed saves (RemoveStraySaveCopies) from the recent save folders, on a
// thread of its own: a folder on a slow or vanished network share must not hold up the window.
void RemoveStrayCopiesInRecentFolders();
