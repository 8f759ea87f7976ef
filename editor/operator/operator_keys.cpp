/*
 * Holds a table of the operator keys and binds each one to its OperatorBar button as an
 * application-wide shortcut. Activating a shortcut clicks the button, so a key and its button take
 * one path to the bar's signals. Each button's tooltip gains its key.
 */
#include "editor/operator/operator_keys.h"

#include <QPushButton>
#include <QShortcut>

#include "editor/operator/operator_bar.h"

const std::vector<OperatorKey>& OperatorKeys() {
    // The table is built on the first call and shared after that. The lambdas capture nothing, so
    // they convert to OperatorKey's plain function pointer.
    static const std::vector<OperatorKey> keys = {
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.PauseButton(); },
         "Pause / play"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.FasterButton(); }, "Faster"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.SlowerButton(); }, "Slower"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageUp),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.BackButton(); }, "Jump back"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_PageDown),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.OnButton(); }, "Jump on"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.BlankButton(); },
         "Blank / show"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.DirectionButton(); },
         "Reverse"},
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Return),
         [](const OperatorBar& bar) -> QAbstractButton* { return bar.SendButton(); }, "Send edits"},
    };
    return keys;
}

std::vector<QShortcut*> InstallOperatorKeys(QWidget& window, const OperatorBar& bar) {
    std::vector<QShortcut*> shortcuts;
    for (const OperatorKey& key : OperatorKeys()) {
        QAbstractButton* button = key.button(bar);
        auto* shortcut = new QShortcut(key.key, &window);
        // With ApplicationShortcut the key fires whichever of the program's windows is active, not
        // only `window`.
        shortcut->setContext(Qt::ApplicationShortcut);
        // Held, Faster goes on getting faster as the presentation's own key does.
        shortcut->setAutoRepeat(key.key == QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up) ||
                                key.key == QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down));
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        // Any earlier " (key)" suffix is cut off before the key is added, so installing again
        // replaces it rather than stacking. Example: "Pause (Ctrl+Alt+Space)" becomes "Pause" and
        // then gets the key again.
        button->setToolTip(QStringLiteral("%1 (%2)").arg(
            button->toolTip().section(" (", 0, 0), key.key.toString(QKeySequence::NativeText)));
        shortcuts.push_back(shortcut);
    }
    return shortcuts;
}
