/*
 * Tracks one remembered file and the version the editor itself last loaded or wrote, and watches
 * both that file and its folder through one QFileSystemWatcher. Any notice from either runs
 * Look(). Look() renews the watch, then compares the version on disk with the remembered version
 * and with the last reported one, so each foreign version raises Changed() once. Remember() has to
 * follow every load or save, so that the editor's own writes are not reported as changes.
 */
#include "editor/recovery/file_change_watch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {

std::optional<FileVersion> VersionOnDisk(const QString& fileName) {
    return FileVersionOf(QFile::encodeName(fileName).toStdString());
}

}  // namespace

TFileChangeWatch::TFileChangeWatch(QObject* parent)
    : QObject(parent), m_watcher(new QFileSystemWatcher(this)) {
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &TFileChangeWatch::Look);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TFileChangeWatch::Look);
}

void TFileChangeWatch::Remember(const QString& fileName, std::optional<FileVersion> version) {
    // Switching to another file removes every path watched for the old one, so notices from the
    // old folder stop reaching Look().
    if (fileName != m_fileName) Forget();
    m_fileName = fileName;
    m_version = version;
    m_reported = m_version;
    Watch();
}

void TFileChangeWatch::Forget() {
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty()) m_watcher->removePaths(watched);
    m_fileName.clear();
    m_version.reset();
    m_reported.reset();
}

bool TFileChangeWatch::ChangedSince(const QString& fileName) const {
    if (m_fileName.isEmpty() || fileName != m_fileName) return false;
    const std::optional<FileVersion> now = VersionOnDisk(fileName);
    return now && now != m_version;
}

std::optional<FileVersion> TFileChangeWatch::RememberedVersion(const QString& fileName) const {
    if (m_fileName.isEmpty() || fileName != m_fileName) return std::nullopt;
    return m_version;
}

// A watch follows the file it was set on: once another program has replaced the file, the
// watch is set again on the file that now has the name. The folder's watch sees a replacing
// file arrive.
void TFileChangeWatch::Watch() {
    if (m_fileName.isEmpty()) return;
    if (m_watcher->files().contains(m_fileName)) m_watcher->removePath(m_fileName);
    if (QFileInfo::exists(m_fileName)) m_watcher->addPath(m_fileName);
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!m_watcher->directories().contains(folder)) m_watcher->addPath(folder);
}

void TFileChangeWatch::Look() {
    if (m_fileName.isEmpty()) return;
    Watch();
    const std::optional<FileVersion> now = VersionOnDisk(m_fileName);
    // A file that is gone raises nothing, and neither does the editor's own remembered version or
    // a version already reported.
    if (!now || now == m_version || now == m_reported) return;
    m_reported = now;
    emit Changed(m_fileName);
}
