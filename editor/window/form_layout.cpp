/*
 * Places the editor window and its controls: converts between a parent's client area and widget
 * geometry, works out where the window opens, and lays out the anchored controls by shifting their
 * design places by how much the client area differs from kDesignClientSize.
 */
#include "editor/window/form_layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

#include "editor/window/form_dialog.h"

void PlaceInClientArea(QWidget* widget, const QRect& place) {
    const QPoint origin = widget->parentWidget()->contentsRect().topLeft();
    widget->setGeometry(place.translated(origin));
}

QRect ClientAreaPlace(const QWidget* widget) {
    const QPoint origin = widget->parentWidget()->contentsRect().topLeft();
    return widget->geometry().translated(-origin);
}

WindowPlace WindowPlaceOn(const QRect& available, const QMargins& frame) {
    // With frame {4, 32, 4, 4} the frame adds 8 wide and 36 high.
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // Each dimension takes the smaller value: available 1280×720 less 8×36 is 1272×684, giving a
    // client of 906×684.
    const QSize clientSize = kDesignClientSize.boundedTo(available.size() - frameExtra);
    const QSize frameSize = clientSize + frameExtra;
    const QPoint centred = available.center() - QRect(QPoint(), frameSize).center();
    // When the frame is larger than the free area, centring would go negative; the max keeps the
    // title bar on the screen.
    return {QPoint(std::max(centred.x(), available.left()), std::max(centred.y(), available.top())),
            clientSize};
}

void LayOutAnchored(TFormDialog& form) {
    const QSize client = form.Controls().ClientArea->size();
    // The differences are negative when the client area is smaller than designed.
    const int dx = client.width() - kDesignClientSize.width();
    const int dy = client.height() - kDesignClientSize.height();
    PlaceInClientArea(form.Controls().GroupBox2, {705 + dx, 8, 185, 280});
    PlaceInClientArea(form.Controls().GroupBox3, {705 + dx, 296, 185, 200});
    PlaceInClientArea(form.Controls().GroupBox4, {16, 8, 673 + dx, 680 + dy});
    PlaceInClientArea(form.Controls().GroupBox1, {705 + dx, 504 + dy, 184, 184});
    PlaceInClientArea(form.Controls().Label14, {16, 696 + dy, 872 + dx, 14});

    const QRect text = form.Controls().GroupBox4->contentsRect();
    form.Controls().Panel1->setGeometry(text.left(), text.top(), text.width(), kPanel1Height);
    // QRect's bottom() is inclusive, so bottom() + 1 is the first row below the text group's
    // client area.
    form.Controls().Panel2->setGeometry(text.left(), text.bottom() + 1 - kPanel2Height,
                                        text.width(), kPanel2Height);
    form.Controls().MmoText->setGeometry(text.left(), text.top() + kPanel1Height, text.width(),
                                         text.height() - kPanel1Height - kPanel2Height);

    // A strip 100 wider than designed moves Bold from 529 to 629.
    const int panelDx = form.Controls().Panel1->width() - kPanel1DesignWidth;
    PlaceInClientArea(form.Controls().CmbTextColor, kTextColorPlace.translated(panelDx, 0));
    PlaceInClientArea(form.Controls().BtnBold, kBoldPlace.translated(panelDx, 0));
    PlaceInClientArea(form.Controls().BtnItalic, kItalicPlace.translated(panelDx, 0));
}
