#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QEvent;
class QWidget;

// OperatorBarPlace()
// Where the operator bar's frame, of size `bar`, opens on the free area `available` of the
// editor's screen, given the editor's frame `editor` and its controls (screen pixels):
// 1. beside the editor, with a small gap, where the whole bar has room: right of it, else left,
//    below, above; level with the editor's top (left) edge as far as the area allows;
// 2. else the place that covers none of the controls, as near the editor's top right as can be;
// 3. else the place that covers the least of them.
// Always wholly within `available` when the bar fits it at all.
//   available 1920x1080, editor 914x761 at 503,159, bar 230x600 -> 1421,159 (right of it)
//   available 1366x768, editor 914x761 at 226,3, bar 300x600   -> where no control is covered
QPoint OperatorBarPlace(const QRect& available, const QRect& editor,
                        const std::vector<QRect>& controls, const QSize& bar);

// HeldOnScreen()
// `place` moved as little as needed for a frame of size `bar` to lie wholly within `available`.
QPoint HeldOnScreen(const QPoint& place, const QSize& bar, const QRect& available);

// EditorControlPlaces()
// The screen rectangles the bar must not cover: every visible control of `window` (buttons,
// lists, fields, the text, labels), cut to the part of the window that shows, and the title bar
// the window manager draws for it.
std::vector<QRect> EditorControlPlaces(const QWidget& window);

// The place the user last moved the bar to (its frame's top left), kept in the user's settings;
// none until the user moves it.
std::optional<QPoint> LoadOperatorBarPlace();
void SaveOperatorBarPlace(const QPoint& place);

// OperatorBarPlacement
// Shows the bar in its place: where the user last moved it (held on the screen), else beside the
// editor as OperatorBarPlace() says. A move the user makes (by the title bar, or the window
// manager's keys) is the bar's place from then on, across presentations and runs.
class OperatorBarPlacement : public QObject {
public:
    OperatorBarPlacement(QWidget& bar, QWidget& editor);

    void Show();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    // The window manager's frame is known only once the bar is shown: a place reckoned with a
    // guessed frame is checked again then.
    void CheckPlace();

    QWidget& m_bar;
    QWidget& m_editor;
    std::optional<QPoint> m_userPlace;
    QPoint m_placedAt;
    bool m_placed = false;
    bool m_placing = false;
};
