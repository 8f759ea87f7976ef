#pragma once

#include <QKeySequence>
#include <QList>
#include <functional>

class QAbstractButton;
class QWidget;
class TFormDialog;

// The keys of a command: the desktop's standard binding for it, or `fallback` where the desktop
// has none (Save as has no standard key on some desktops).
//   KeysFor(QKeySequence::Save, "Ctrl+S") -> {Ctrl+S} on KDE, GNOME and Windows
QList<QKeySequence> KeysFor(QKeySequence::StandardKey key, const char* fallback);

// AddShortcut()
// Runs `action` when one of `keys` is pressed anywhere in `window` (not in its dialogs).
void AddShortcut(QWidget& window, const QList<QKeySequence>& keys, std::function<void()> action);

// AddButtonShortcut()
// Keys that click `button`, so the command runs exactly as with the mouse: nothing happens while
// the button is disabled, and a toggle button changes its state first. The button's tooltip
// names its command and the keys, e.g. "Save (Ctrl+S)".
void AddButtonShortcut(QWidget& window, QAbstractButton* button, const QString& command,
                       const QList<QKeySequence>& keys);

// The tooltip text naming a command and its keys: "Start (F5, Ctrl+Return)".
QString ShortcutTip(const QString& command, const QList<QKeySequence>& keys);

// InstallShortcuts()
// New, Load, Save, Save as, Bold, Italic and Start on the keyboard; Undo and Redo (also
// Ctrl+Y) for the text wherever the focus is in the window.
void InstallShortcuts(TFormDialog& form);

// The keys that redo an edit of the text: the desktop's and Ctrl+Y.
QList<QKeySequence> RedoKeys();

// The keys that start the presentation.
QList<QKeySequence> StartKeys();
