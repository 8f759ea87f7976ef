/*
 * Installs one filter, owned by the window, on each list and spin edit found under it when called;
 * the filter stops wheel events at any of these fields that lacks the focus.
 */
#include "editor/widgets/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {

class TWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Taken from the field but left unaccepted, the event goes on to the field's parents.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void Guard(QWidget* field, TWheelGuard* guard) {
    // StrongFocus lets Tab and clicks give the focus but not the wheel, so a wheel turn can never
    // focus a field and then change it.
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(guard);
}

}  // namespace

void KeepWheelForFocusedFields(QWidget& window) {
    auto* guard = new TWheelGuard(&window);
    for (QComboBox* list : window.findChildren<QComboBox*>()) Guard(list, guard);
    for (QAbstractSpinBox* edit : window.findChildren<QAbstractSpinBox*>()) Guard(edit, guard);
}
