#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "editor/recovery/unsaved_work.h"

class QLockFile;

// The unsaved work an editor left behind when it ended, held for this editor while it decides
// (no other editor offers or takes it meanwhile).
struct LeftWork {
    QString path;
    UnsavedWork work;
    std::shared_ptr<QLockFile> lock;
};

// RecoveryFolder
// The folder in which every editor of this user keeps its unsaved work, one file per editor
// process: "<id>.recovery", owned by whoever holds the lock file "<id>.recovery.lock". A live
// editor holds the lock of its own file for as long as it runs; a file whose lock no running
// process holds was left by an editor that ended without its text being saved or discarded.
class RecoveryFolder {
public:
    // `folder` is made, private to the user, when the first file is kept there.
    explicit RecoveryFolder(QString folder);
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Writes this editor's own file in one step: a reader finds the old content or the new,
    // never a mixture, even after a crash or a power loss. Writing bytes equal to the file's
    // skips the write. False when the file could not be written, with the reason in `reason`
    // (when given); the old one then stays.
    bool Keep(const UnsavedWork& work, QString* reason = nullptr);
    // Removes this editor's own file, if it has one.
    void Forget();
    bool HoldsOwnFile() const { return !m_keptBytes.isEmpty(); }
    QString OwnPath() const { return m_ownPath; }

    // The most recently written work that an editor no longer running left, locked for this
    // editor until it is dropped or removed; nullopt when there is none. A file that cannot be
    // read is passed over and stays where it is.
    std::optional<LeftWork> TakeLeftWork();
    // Deletes the file of work taken by TakeLeftWork() and gives up its lock.
    static void Remove(LeftWork& left);

private:
    bool LockOwnFile();
    void RemoveOrphanLocks() const;

    QString m_folder;
    QString m_ownPath;
    std::unique_ptr<QLockFile> m_ownLock;
    QByteArray m_keptBytes;  // what the own file holds; empty when there is none
};

// DefaultRecoveryFolder()
// "recovery" in the application's data folder, e.g. ~/.local/share/Lumacue Pro/recovery.
QString DefaultRecoveryFolder();
