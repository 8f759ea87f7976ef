#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

// DroppedFile()
// The one local file a drag carries when its name ends in one of `suffixes` (without the dot,
// any case); nullopt for anything else: text, several files, web addresses, other files.
std::optional<QString> DroppedFile(const QMimeData* data, const QStringList& suffixes);

// FileDrop
// Takes files with the given suffixes dropped on the watched widgets and hands each to
// `onDrop`; every other drag goes on to the widget as before (text dropped in the editor is
// still inserted).
class FileDrop : public QObject {
public:
    FileDrop(QStringList suffixes, std::function<void(const QString&)> onDrop, QObject* parent);

    // Watches `widget`, which then accepts drops.
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_suffixes;
    std::function<void(const QString&)> m_onDrop;
};
