#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

class OperatorBar;
class QAbstractButton;
class QShortcut;
class QWidget;

// The keys that steer the presentation from the editor while the operator bar is connected. All
// hold Ctrl and Alt, which no editing key of the text uses, so writing is never taken over:
//   Ctrl+Alt+Space        pause / play
//   Ctrl+Alt+Up / Down    faster / slower
//   Ctrl+Alt+PgUp / PgDn  jump back / on half a screen
//   Ctrl+Alt+B            blank / show
//   Ctrl+Alt+R            reverse the direction
//   Ctrl+Alt+Return       send the edits now
// End has no key: a slip must not end a live presentation.
struct OperatorKey {
    QKeySequence key;
    QAbstractButton* (*button)(const OperatorBar& bar);
    const char* command;  // what the key does, for tooltips and the README
};
const std::vector<OperatorKey>& OperatorKeys();

// InstallOperatorKeys()
// The keys click the bar's buttons, so a key does exactly what its button does, whichever of the
// program's windows has the keyboard: the editor (its text included), the bar after a click on
// one of its buttons, the marker window, the Remote window. One shortcut per key, owned by
// `window`: a second one for the same key in another window would make the key ambiguous, and
// Qt then carries out neither. Returns the shortcuts; deleting them takes the keys away again.
std::vector<QShortcut*> InstallOperatorKeys(QWidget& window, const OperatorBar& bar);
