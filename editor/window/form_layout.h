#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class TFormDialog;

// The editor window is laid out for a client area of this size; resizing moves or stretches
// the anchored controls by the difference.
inline constexpr QSize kDesignClientSize{906, 725};

// The smallest client area at which nothing overlaps: the toolbar's colour list keeps 8 pixels
// to Save as (it moves left with the right edge), and the Scroll group, which moves up with the
// bottom edge, still starts below Scroll Settings. A window smaller than this (on a small or
// scaled screen) scrolls its client area.
inline constexpr QSize kMinimumClientSize{906 - 34, 725 - 8};

// What a window manager's frame is taken to add around the client area until the real frame is
// known (it is only once the window is shown): a title bar and thin borders.
inline constexpr QMargins kAssumedFrame{4, 32, 4, 4};

// Where a window opens: the top left corner of its frame, and the size of its client area.
struct WindowPlace {
    QPoint frameTopLeft;
    QSize clientSize;

    bool operator==(const WindowPlace&) const = default;
};

// WindowPlaceOn()
// Where the editor window opens on a screen whose free area (without panels) is `available`,
// with a window frame of `frame`: the client area has the designed size, or as much of it as
// fits with the frame; the frame is centred on the free area and never starts above or left of
// it, so the title bar stays on the screen.
//   available 1920×1050 at 0,30, frame {4, 32, 4, 4}: client 906×725 at frame corner 503, 174
//   available 1280×720 at 0,0, frame {4, 32, 4, 4}: client 906×684 at frame corner 183, 0
WindowPlace WindowPlaceOn(const QRect& available, const QMargins& frame);

// A group box's client area lies inside its frame and below its caption. With these margins
// the text group's client area is 669 wide, and 580 remain for the text between the strips.
inline constexpr QMargins kGroupBoxClientMargins{2, 16, 2, 2};

inline constexpr int kPanel1Height = 38;
inline constexpr int kPanel2Height = 44;

// The toolbar controls that keep their distance to the right edge of the strip above the text,
// at their design places on a strip 669 wide.
inline constexpr int kPanel1DesignWidth = 669;
inline constexpr QRect kTextColorPlace{369, 6, 148, 23};
inline constexpr QRect kBoldPlace{529, 6, 58, 23};
inline constexpr QRect kItalicPlace{593, 6, 58, 23};

// PlaceInClientArea()
// Gives a widget the place (left, top, width, height) relative to its parent's client area,
// the parent's contents rectangle.
void PlaceInClientArea(QWidget* widget, const QRect& place);

// ClientAreaPlace()
// The reverse: where a widget stands in its parent's client area.
QRect ClientAreaPlace(const QWidget* widget);

// LayOutAnchored()
// Places the window's containers and the anchored controls for the client area's current size:
// the text group grows with the window, the two settings groups stay at the top right, the
// Scroll group and the link stay at the bottom; the strips above and below the text keep
// their heights and the text takes the rest; Bold, Italic and the text colour list keep their
// distance to the strip's right edge.
void LayOutAnchored(TFormDialog& form);
