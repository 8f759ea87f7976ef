/*
 * Works out where a tool window goes beside the main window and how wide its list must be.
 * PlaceBeside joins the two: it adds the frame margins to the wanted client size to get a frame
 * size, lets SideWindowPlace place that frame on the free screen area, then shrinks the result
 * back to a client size for resize and moves the window to the frame's top left.
 */
#include "editor/window/side_window.h"

#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "editor/window/form_layout.h"

QRect SideWindowPlace(const QRect& mainFrame, const QRect& available, QSize size) {
    size = size.boundedTo(available.size());
    const int rightRoom = available.right() - mainFrame.right();
    const int leftRoom = mainFrame.left() - available.left();
    int x = 0;
    // Example: a main frame reaching x 1416 on a 1920-wide free area leaves rightRoom 1919 - 1416
    // = 503, enough for 500, so x is 1417, one past the inclusive right edge.
    if (rightRoom >= size.width()) {
        x = mainFrame.right() + 1;
    } else if (leftRoom >= size.width()) {
        x = mainFrame.left() - size.width();
    } else if (rightRoom >= leftRoom) {
        x = available.right() + 1 - size.width();
    } else {
        x = available.left();
    }
    // The size was already cut to the free area, so the upper bound is never below the lower one
    // and the window's bottom stays inside the free area.
    const int y =
        std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

int ListWidthForEntries(const QListWidget& list) {
    int widest = 0;
    for (int row = 0; row < list.count(); ++row) {
        widest = std::max(widest, list.fontMetrics().horizontalAdvance(list.item(row)->text()));
    }
    const QStyle* style = list.style();
    // The item's own padding and the focus frame round its text.
    const int itemMargins = 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) +
                            2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &list);
    return widest + itemMargins + 2 * list.frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) + 8;
}

void PlaceBeside(QWidget& side, const QWidget& main, int width) {
    const QScreen* screen = main.screen();
    if (screen == nullptr) return;
    // Until a window is shown its frame is not known: the main window's stands in for it.
    QMargins frame = kAssumedFrame;
    // Null margins mean the platform has not reported a frame yet, so the assumed frame stays in
    // use.
    if (main.windowHandle() != nullptr && !main.windowHandle()->frameMargins().isNull()) {
        frame = main.windowHandle()->frameMargins();
    }
    // The window manager's title bar shows the whole title, its icon and buttons beside it.
    const int titleWidth = side.fontMetrics().horizontalAdvance(side.windowTitle()) + 120;
    const QSize client(std::max({width, titleWidth, side.minimumSizeHint().width()}),
                       main.height());
    const QRect place =
        SideWindowPlace(main.frameGeometry(), screen->availableGeometry(), client.grownBy(frame));
    // Resizing takes the client size, so the frame is taken off again; move takes the frame's top
    // left.
    side.resize(place.size().shrunkBy(frame));
    side.move(place.topLeft());
}
