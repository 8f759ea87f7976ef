#pragma once

#include <QRect>
#include <QSize>

class QListWidget;
class QWidget;

// Tool windows of the editor (the marker window) open beside it, where they hide none of the
// text, and wide enough to show their entries whole.

// SideWindowPlace()
// The frame of a window of frame size `size` beside the window whose frame is `mainFrame`, on
// a screen whose free area is `available`: right of it where that leaves room, else left of it,
// else against the edge of the screen with more room, over as little of the main window as can
// be. Its top is the main window's, moved down or up as far as the free area needs; a size
// larger than the free area is cut to it.
//   main 503,174 914x761 on 0,0 1920x1080, size 500x761: 1417,174 500x761
//   main 0,0 1366x768 on 0,0 1366x768, size 500x768: 866,0 500x768
QRect SideWindowPlace(const QRect& mainFrame, const QRect& available, QSize size);

// ListWidthForEntries()
// How wide `list` must be for its longest entry to show whole, its frame and vertical scroll
// bar included.
int ListWidthForEntries(const QListWidget& list);

// PlaceBeside()
// Opens `side`, a top-level window not yet shown, beside `main` (SideWindowPlace()), `width`
// pixels wide in its client area (wider where its title needs it) and as high as the main
// window's client area.
void PlaceBeside(QWidget& side, const QWidget& main, int width);
