/*
 * Accepts a drag only when DroppedFile finds a single local file with a wanted suffix, answering
 * enter, move and drop alike so the pointer shows a copy; on the drop the path reaches the
 * callback later through the event queue. Every other drag falls through to the widget's own
 * handling.
 */
#include "editor/window/file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

std::optional<QString> DroppedFile(const QMimeData* data, const QStringList& suffixes) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
    const QString path = urls.front().toLocalFile();
    // QFileInfo::suffix is the part after the last dot, so for "notes.backup.txt" it is "txt"; the
    // comparison ignores case.
    if (!suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive)) return std::nullopt;
    return path;
}

FileDrop::FileDrop(QStringList suffixes, std::function<void(const QString&)> onDrop,
                   QObject* parent)
    : QObject(parent), m_suffixes(std::move(suffixes)), m_onDrop(std::move(onDrop)) {}

void FileDrop::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<QString> file = DroppedFile(drop->mimeData(), m_suffixes);
            // A drag not taken here is left to the widget, so text dropped on it is handled as
            // before.
            if (!file) break;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The drag ends before the file is loaded: a question asked on loading must not
            // hold the dragging application.
            if (event->type() == QEvent::Drop) {
                QMetaObject::invokeMethod(
                    this, [this, path = *file] { m_onDrop(path); }, Qt::QueuedConnection);
            }
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
