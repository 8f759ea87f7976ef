/*
 * Paints the standard button and then, only while it has focus, a dashed one-pixel frame in the
 * caption colour, inset from every edge.
 */
#include "editor/widgets/focus_marked_button.h"

#include <QPainter>
#include <QPen>

namespace {

// Inside the button's bevel, clear of the caption.
constexpr int kMarkInset = 4;

}  // namespace

void TFocusMarkedButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DashLine));
    // The extra -1 on the right and bottom offsets the outline, which drawRect draws one pixel
    // wider than the rect. For a button 100 pixels wide, the lines fall at x=4 and x=95, leaving
    // four clear pixels on each side.
    painter.drawRect(rect().adjusted(kMarkInset, kMarkInset, -kMarkInset - 1, -kMarkInset - 1));
}
