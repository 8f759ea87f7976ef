#include "editor/window/form_shortcuts.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QTextEdit>

#include "editor/window/form_dialog.h"

QList<QKeySequence> KeysFor(QKeySequence::StandardKey key, const char* fallback) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty()) keys.append(QKeySequence(QString::fromLatin1(fallback)));
    return keys;
}

void AddShortcut(QWidget& window, const QList<QKeySequence>& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    // Held keys would start the same command over and over, e.g. several Start clicks.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(action));
}

QString ShortcutTip(const QString& command, const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& key : keys) names.append(key.toString(QKeySequence::NativeText));
    return QStringLiteral("%1 (%2)").arg(command, names.join(QStringLiteral(", ")));
}

void AddButtonShortcut(QWidget& window, QAbstractButton* button, const QString& command,
                       const QList<QKeySequence>& keys) {
    AddShortcut(window, keys, [button] { button->click(); });
    button->setToolTip(ShortcutTip(command, keys));
}

QList<QKeySequence> StartKeys() {
    return {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return)};
}

QList<QKeySequence> RedoKeys() {
    QList<QKeySequence> keys = KeysFor(QKeySequence::Redo, "Ctrl+Shift+Z");
    const QKeySequence ctrlY(QStringLiteral("Ctrl+Y"));
    if (!keys.contains(ctrlY)) keys.append(ctrlY);
    return keys;
}

namespace {

// Undo and Redo take back the text's edits, the colour preview among them, also while a list
// or button has the focus, e.g. right after a colour was chosen. The text and the spin edits
// take their standard keys themselves; Ctrl+Y, which the text leaves alone on most desktops,
// comes here.
void InstallUndoRedo(TFormDialog& form) {
    QTextEdit* text = form.Controls().MmoText;
    AddShortcut(form, KeysFor(QKeySequence::Undo, "Ctrl+Z"), [text] { text->undo(); });
    AddShortcut(form, RedoKeys(), [text] { text->redo(); });
}

}  // namespace

void InstallShortcuts(TFormDialog& form) {
    AddButtonShortcut(form, form.Controls().BtnNew, "New", KeysFor(QKeySequence::New, "Ctrl+N"));
    AddButtonShortcut(form, form.Controls().BtnLoad, "Load", KeysFor(QKeySequence::Open, "Ctrl+O"));
    AddButtonShortcut(form, form.Controls().BtnSave, "Save", KeysFor(QKeySequence::Save, "Ctrl+S"));
    AddButtonShortcut(form, form.Controls().BtnSaveAs, "Save as",
                      KeysFor(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    AddButtonShortcut(form, form.Controls().BtnBold, "Bold", KeysFor(QKeySequence::Bold, "Ctrl+B"));
    AddButtonShortcut(form, form.Controls().BtnItalic, "Italic",
                      KeysFor(QKeySequence::Italic, "Ctrl+I"));
    AddButtonShortcut(form, form.Controls().BtnStart,
                      QCoreApplication::translate("TFormDialog", "Start the presentation"),
                      StartKeys());
    InstallUndoRedo(form);
}
