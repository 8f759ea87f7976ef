/*
 * Works out where the operator bar window opens and keeps it there. OperatorBarPlace first tries
 * four spots around the editor's frame; failing those, it searches the edge positions from Stops
 * for the spot covering the least control area, nearest the editor's top right.
 * OperatorBarPlacement holds the state: Show runs Place once, and CheckPlace runs it again after
 * kFrameWaitMs if the real frame shows the guess left the screen or overlapped the editor. Its
 * event filter takes any move larger than kMoveTolerance, other than Place's own, as the user's
 * choice and saves it; later placements hold that point on screen instead of searching.
 */
#include "editor/operator/operator_bar_place.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

#include "platform/program_settings.h"

namespace {

constexpr int kGap = 4;
// How long after showing the bar its frame is looked at again.
constexpr int kFrameWaitMs = 300;
// A move this small is the window manager fitting its frame, not the user.
constexpr int kMoveTolerance = 4;
constexpr char kLeftKey[] = "operatorBar/left";
constexpr char kTopKey[] = "operatorBar/top";

// std::clamp needs low <= high; when the bar is larger than the area, high falls below low and the
// bar is pinned to the area's top or left edge instead.
int Clamped(int value, int low, int high) {
    return high < low ? low : std::clamp(value, low, high);
}

// The product is 64-bit so that large rectangles cannot overflow int; an empty rectangle, such as
// the intersection of two disjoint ones, counts as zero.
long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

// The overlap is summed per control, so a spot covered by two overlapping controls counts twice.
long long CoveredArea(const QRect& bar, const std::vector<QRect>& controls) {
    long long covered = 0;
    for (const QRect& control : controls) covered += Area(bar.intersected(control));
    return covered;
}

std::optional<QPoint> BesideTheEditor(const QRect& available, const QRect& editor,
                                      const QSize& bar) {
    // The bar keeps the editor's top for the left and right spots, and its left edge for the spots
    // below and above, pulled in only as far as the area needs. Example: area 1920x1080, editor
    // 914x761 at 503,159, bar 230x600: top = clamp(159, 0, 480) = 159, and the right spot's x =
    // 1416 + 1 + 4 = 1421.
    const int top = Clamped(editor.top(), available.top(), available.bottom() + 1 - bar.height());
    const int left = Clamped(editor.left(), available.left(), available.right() + 1 - bar.width());
    const QPoint candidates[] = {
        {editor.right() + 1 + kGap, top},
        {editor.left() - kGap - bar.width(), top},
        {left, editor.bottom() + 1 + kGap},
        {left, editor.top() - kGap - bar.height()},
    };
    // The first spot whose whole rectangle fits wins, in the order right, left, below, above.
    for (const QPoint& place : candidates) {
        if (available.contains(QRect(place, bar))) return place;
    }
    return std::nullopt;
}

// Positions worth trying: a free place can always slide left and up until it touches the area's
// edge or a control, so the edges of the area and of the controls are enough.
std::vector<int> Stops(int low, int high, int length, const std::vector<QRect>& controls,
                       bool horizontal) {
    // Each control adds the position just past its far edge and the position that ends the bar
    // just before its near edge. Example: area 0..1365 with a bar 300 wide gives 0 and 1066; a
    // control spanning 200..499 adds 500 and -100.
    std::vector<int> stops = {low, high + 1 - length};
    for (const QRect& control : controls) {
        const int start = horizontal ? control.left() : control.top();
        const int end = horizontal ? control.right() : control.bottom();
        stops.push_back(end + 1);
        stops.push_back(start - length);
    }
    // Only stops that keep the whole bar inside the area survive, so -100 in the example is
    // dropped. When the bar is longer than the area, no stop survives.
    std::vector<int> inside;
    for (const int stop : stops) {
        if (stop >= low && stop + length - 1 <= high) inside.push_back(stop);
    }
    return inside;
}

}  // namespace

QPoint OperatorBarPlace(const QRect& available, const QRect& editor,
                        const std::vector<QRect>& controls, const QSize& bar) {
    if (const std::optional<QPoint> beside = BesideTheEditor(available, editor, bar)) {
        return *beside;
    }
    // The bar's right edge is aligned with the editor's right edge, level with its top.
    const QPoint wish(editor.right() + 1 - bar.width(), editor.top());
    // If either list of stops is empty, the loops never run, so this clamped wish is the result.
    QPoint best = HeldOnScreen(wish, bar, available);
    long long bestCovered = std::numeric_limits<long long>::max();
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const int x : Stops(available.left(), available.right(), bar.width(), controls, true)) {
        for (const int y :
             Stops(available.top(), available.bottom(), bar.height(), controls, false)) {
            const QPoint place(x, y);
            const long long covered = CoveredArea(QRect(place, bar), controls);
            const QPoint away = place - wish;
            // The squared distance is enough for comparing and avoids a square root; 64-bit keeps
            // it from overflowing.
            const long long distance = static_cast<long long>(away.x()) * away.x() +
                                       static_cast<long long>(away.y()) * away.y();
            // The least covered area wins, then the nearest to the wish; on a full tie the first
            // spot found is kept.
            if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = place;
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return best;
}

QPoint HeldOnScreen(const QPoint& place, const QSize& bar, const QRect& available) {
    return {Clamped(place.x(), available.left(), available.right() + 1 - bar.width()),
            Clamped(place.y(), available.top(), available.bottom() + 1 - bar.height())};
}

std::vector<QRect> EditorControlPlaces(const QWidget& window) {
    const QRect shown = window.geometry();
    std::vector<QRect> places;
    const QRect frame = window.frameGeometry();
    // geometry() is the client area and frameGeometry() includes the window manager's decorations,
    // so the strip between their tops is the title bar.
    if (shown.top() > frame.top()) {
        places.emplace_back(frame.left(), frame.top(), frame.width(), shown.top() - frame.top());
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // The bar, the marker window and the other small windows are the editor's children too.
        if (!widget->isVisible() || widget->window() != &window) continue;
        // A scroll area that holds widgets (the window's own, on a small screen) is no control;
        // one that shows content (the text, a list) is.
        const bool control = qobject_cast<const QAbstractButton*>(widget) ||
                             qobject_cast<const QComboBox*>(widget) ||
                             qobject_cast<const QAbstractSpinBox*>(widget) ||
                             qobject_cast<const QLineEdit*>(widget) ||
                             qobject_cast<const QLabel*>(widget) ||
                             qobject_cast<const QAbstractSlider*>(widget) ||
                             (qobject_cast<const QAbstractScrollArea*>(widget) &&
                              !qobject_cast<const QScrollArea*>(widget));
        if (!control) continue;
        // The widget's rectangle is mapped to screen coordinates and clipped to the client area,
        // so parts scrolled or cut out of view do not count.
        const QRect place = QRect(widget->mapToGlobal(QPoint()), widget->size()).intersected(shown);
        if (!place.isEmpty()) places.push_back(place);
    }
    return places;
}

std::optional<QPoint> LoadOperatorBarPlace() {
    const QSettings settings = ProgramSettings();
    bool leftRead = false;
    bool topRead = false;
    const int left = settings.value(kLeftKey).toInt(&leftRead);
    const int top = settings.value(kTopKey).toInt(&topRead);
    // Both keys must read as integers; if either is missing or unreadable, no place is returned
    // and the bar is placed beside the editor.
    if (!leftRead || !topRead) return std::nullopt;
    return QPoint(left, top);
}

void SaveOperatorBarPlace(const QPoint& place) {
    QSettings settings = ProgramSettings();
    settings.setValue(kLeftKey, place.x());
    settings.setValue(kTopKey, place.y());
    // A place that cannot be kept is no reason to bother the operator mid-show.
    settings.sync();
}

OperatorBarPlacement::OperatorBarPlacement(QWidget& bar, QWidget& editor)
    : QObject(&bar), m_bar(bar), m_editor(editor), m_userPlace(LoadOperatorBarPlace()) {
    m_bar.installEventFilter(this);
}

void OperatorBarPlacement::Show() {
    // Only the first Show computes a place; later shows keep wherever the bar was left. The timer
    // takes this as its context, so the check is dropped if the placement is gone.
    if (!m_placed) Place();
    m_bar.show();
    QTimer::singleShot(kFrameWaitMs, this, &OperatorBarPlacement::CheckPlace);
}

void OperatorBarPlacement::Place() {
    // The bar is sized to its contents first, so the search uses its real size.
    m_bar.adjustSize();
    // Until the bar is shown its frame is unknown; the editor's is the best guess.
    const QMargins frame =
        m_bar.windowHandle() != nullptr && m_bar.isVisible() ? m_bar.windowHandle()->frameMargins()
        : m_editor.windowHandle() != nullptr ? m_editor.windowHandle()->frameMargins()
                                             : QMargins();
    // The bar is positioned by its frame's top left, so the search needs the frame size rather
    // than the client size.
    const QSize size = m_bar.size().grownBy(frame);
    // A point just inside the saved corner picks the screen it lies on; if no screen is there now,
    // the editor's screen is used instead.
    const QScreen* screen =
        m_userPlace ? QGuiApplication::screenAt(*m_userPlace + QPoint(1, 1)) : nullptr;
    if (screen == nullptr) screen = m_editor.screen();
    // With no screen, m_placed stays false, so the next Show tries again.
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const QPoint place = m_userPlace ? HeldOnScreen(*m_userPlace, size, available)
                                     : OperatorBarPlace(available, m_editor.frameGeometry(),
                                                        EditorControlPlaces(m_editor), size);
    // m_placing keeps the event filter from taking this move as the user's.
    m_placing = true;
    m_bar.move(place);
    m_placing = false;
    m_placedAt = place;
    m_placed = true;
}

void OperatorBarPlacement::CheckPlace() {
    // A frame that has moved since Place, whether by the user or the window manager, is left
    // alone.
    if (!m_bar.isVisible() || m_bar.frameGeometry().topLeft() != m_placedAt) return;
    const QScreen* screen = m_bar.screen();
    if (screen == nullptr) return;
    const QRect frame = m_bar.frameGeometry();
    // A place the user chose is only pulled back onto the screen. A computed place is also redone
    // if it overlaps the editor, this time with the bar's real frame margins because it is
    // visible.
    const bool covers = m_userPlace ? !screen->availableGeometry().contains(frame)
                                    : !screen->availableGeometry().contains(frame) ||
                                          frame.intersects(m_editor.frameGeometry());
    if (covers) Place();
}

bool OperatorBarPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_bar && event->type() == QEvent::Move && !m_placing && m_placed &&
        m_bar.isVisible()) {
        const QPoint now = m_bar.frameGeometry().topLeft();
        // Moves are ignored before the first placement and while the bar is hidden. Example: a
        // shift of 3,1 (Manhattan length 4) is taken as the window manager, while 5,0 becomes the
        // user's place.
        if ((now - m_placedAt).manhattanLength() > kMoveTolerance) {
            m_userPlace = now;
            m_placedAt = now;
            SaveOperatorBarPlace(now);
        }
    }
    return QObject::eventFilter(watched, event);
}
