/*
 * Keeps each editor process's unsaved work in its own file in a per-user folder, each file guarded
 * by a QLockFile beside it. The own file gets a fresh UUID name, and its lock is taken on the
 * first Keep(), which also makes the folder; the lock is held until the object goes.
 * TakeLeftWork() first clears lock files whose recovery file is gone. It then scans the other
 * recovery files newest first and hands back the first one it can lock and parse, lock included.
 */
#include "editor/recovery/recovery_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

constexpr const char* kSuffix = ".recovery";
constexpr const char* kLockSuffix = ".lock";

// Held for the life of an editor: only a lock whose process has gone is stale, however old.
std::unique_ptr<QLockFile> TryLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    lock->setStaleLockTime(0);
    // A wait of 0 means a lock held by a running editor fails at once instead of blocking.
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

std::optional<UnsavedWork> ReadWork(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return UnsavedWorkFromJson(file.readAll());
}

bool MakePrivateFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    // Only a newly made folder gets owner-only permissions; an existing folder is used as it
    // stands.
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

RecoveryFolder::RecoveryFolder(QString folder)
    : m_folder(std::move(folder)),
      m_ownPath(m_folder + '/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSuffix) {}

// The own file stays when the editor ends with unsaved work: it is what the next editor offers.
RecoveryFolder::~RecoveryFolder() = default;

bool RecoveryFolder::LockOwnFile() {
    if (m_ownLock) return true;
    if (!MakePrivateFolder(m_folder)) return false;
    m_ownLock = TryLock(m_ownPath);
    return m_ownLock != nullptr;
}

bool RecoveryFolder::Keep(const UnsavedWork& work, QString* reason) {
    const QByteArray bytes = UnsavedWorkToJson(work);
    // Unchanged work costs no write. A failed write leaves m_keptBytes at the last content that
    // succeeded, so the next Keep() tries again.
    if (bytes == m_keptBytes) return true;
    const auto fail = [reason](const QString& why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (!LockOwnFile()) {
        return fail(QCoreApplication::translate("RecoveryFolder", "the folder cannot be used"));
    }
    QSaveFile file(m_ownPath);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) return fail(file.errorString());
    m_keptBytes = bytes;
    return true;
}

void RecoveryFolder::Forget() {
    if (m_keptBytes.isEmpty()) return;
    QFile::remove(m_ownPath);
    m_keptBytes.clear();
}

std::optional<LeftWork> RecoveryFolder::TakeLeftWork() {
    RemoveOrphanLocks();
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QString("*") + kSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (path == QFileInfo(m_ownPath).absoluteFilePath()) continue;
        std::shared_ptr<QLockFile> lock = TryLock(path);
        if (!lock) continue;
        std::optional<UnsavedWork> work = ReadWork(path);
        // When a file fails to parse, its lock is released as `lock` goes out of scope, and the
        // scan moves on to older files.
        if (work) return LeftWork{path, std::move(*work), std::move(lock)};
    }
    return std::nullopt;
}

void RecoveryFolder::Remove(LeftWork& left) {
    QFile::remove(left.path);
    left.lock.reset();
}

// A lock without its file is what an editor killed after its text was saved leaves behind.
void RecoveryFolder::RemoveOrphanLocks() const {
    const QFileInfoList locks =
        QDir(m_folder).entryInfoList({QString("*") + kSuffix + kLockSuffix}, QDir::Files);
    for (const QFileInfo& lock : locks) {
        QString path = lock.absoluteFilePath();
        path.chop(static_cast<int>(qstrlen(kLockSuffix)));
        // Taking the lock and dropping it at once deletes the orphaned lock file, since QLockFile
        // removes its file on unlock. A lock that a running editor holds is left alone.
        if (!QFileInfo::exists(path)) TryLock(path);
    }
}

QString DefaultRecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery";
}
