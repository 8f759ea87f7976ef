/*
 * Keeps the form's controls anchored as the form is resized. Each control has its design-time
 * place, shifted or stretched by how far the form's size differs from kDesignClientSize. The
 * right-hand boxes follow the right edge, the text group grows both ways, and the lower controls
 * follow the bottom edge. Places are given relative to the parent's contents rectangle, and
 * PlaceInClientArea and ClientAreaPlace convert between those and widget geometry.
 */
#include "editor/form_layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "editor/form_dialog.h"

void PlaceInClientArea(QWidget* widget, const QRect& place) {
    // The place is relative to the parent's client area, so it is shifted by the contents
    // rectangle's top-left. With an origin of (2,18), a place at (16,8) becomes a geometry at
    // (18,26).
    const QPoint origin = widget->parentWidget()->contentsRect().topLeft();
    widget->setGeometry(place.translated(origin));
}

QRect ClientAreaPlace(const QWidget* widget) {
    const QPoint origin = widget->parentWidget()->contentsRect().topLeft();
    // The inverse of PlaceInClientArea: a widget placed at p reads back as p.
    return widget->geometry().translated(-origin);
}

void LayOutAnchored(TFormDialog& form) {
    // A form 100 px wider than the design gives dx 100. GroupBox2 then moves from x 705 to 805,
    // and GroupBox4 widens from 673 to 773.
    const int dx = form.width() - kDesignClientSize.width();
    const int dy = form.height() - kDesignClientSize.height();
    PlaceInClientArea(form.Controls().GroupBox2, {705 + dx, 8, 185, 280});
    PlaceInClientArea(form.Controls().GroupBox3, {705 + dx, 296, 185, 200});
    PlaceInClientArea(form.Controls().GroupBox4, {16, 8, 673 + dx, 680 + dy});
    PlaceInClientArea(form.Controls().GroupBox1, {705 + dx, 504 + dy, 184, 184});
    PlaceInClientArea(form.Controls().Label14, {16, 696 + dy, 872 + dx, 14});

    // Panel1 is pinned to the top of GroupBox4's client area and Panel2 to its bottom, and MmoText
    // fills the height between them. The +1 is needed because QRect::bottom() is one pixel above
    // top plus height.
    const QRect client = form.Controls().GroupBox4->contentsRect();
    form.Controls().Panel1->setGeometry(client.left(), client.top(), client.width(), kPanel1Height);
    form.Controls().Panel2->setGeometry(client.left(), client.bottom() + 1 - kPanel2Height,
                                        client.width(), kPanel2Height);
    form.Controls().MmoText->setGeometry(client.left(), client.top() + kPanel1Height,
                                         client.width(),
                                         client.height() - kPanel1Height - kPanel2Height);

    // The colour list and the bold and italic buttons move right by as much as Panel1 has grown
    // beyond its design width.
    const int panelDx = form.Controls().Panel1->width() - kPanel1DesignWidth;
    PlaceInClientArea(form.Controls().CmbTextColor, kTextColorPlace.translated(panelDx, 0));
    PlaceInClientArea(form.Controls().BtnBold, kBoldPlace.translated(panelDx, 0));
    PlaceInClientArea(form.Controls().BtnItalic, kItalicPlace.translated(panelDx, 0));
}
