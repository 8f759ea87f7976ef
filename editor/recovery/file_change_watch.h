#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "platform/file_version.h"

class QFileSystemWatcher;

// TFileChangeWatch
// The script file the editor has open, as it was on disk when the editor last loaded or saved
// it, and a watch on it: Changed() reports once for each new version another program writes,
// whether it writes in place or replaces the file.
class TFileChangeWatch : public QObject {
    Q_OBJECT

public:
    explicit TFileChangeWatch(QObject* parent);

    // The editor has just loaded or written `fileName`, which was then at `version` on disk
    // (nullopt: not there); that version is the editor's own.
    void Remember(const QString& fileName, std::optional<FileVersion> version);
    // The editor no longer has a file open (New, an import).
    void Forget();
    // True when `fileName` is the remembered file and another version of it is on disk now.
    // A file that is gone counts as unchanged: saving it again loses no one's work.
    bool ChangedSince(const QString& fileName) const;
    // The version remembered for `fileName`; nullopt when it is not the remembered file or was
    // not on disk.
    std::optional<FileVersion> RememberedVersion(const QString& fileName) const;

signals:
    void Changed(const QString& fileName);

private:
    void Look();
    void Watch();

    QFileSystemWatcher* m_watcher;
    QString m_fileName;
    std::optional<FileVersion> m_version;
    // The last version Changed() was reported for, so that the several notices one save
    // raises (the file and its folder) make one report.
    std::optional<FileVersion> m_reported;
};
