/*
 * Lists the desktop's screens as OutputScreen values, primary first, each with its logical
 * geometry scaled to device pixels by that screen's own ratio.
 */
#include "platform/connected_screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

std::vector<OutputScreen> ConnectedScreens() {
    std::vector<OutputScreen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    QList<QScreen*> all = QGuiApplication::screens();
    // Moves the primary screen to the front, while stable_partition keeps the other screens in
    // Qt's order.
    std::stable_partition(all.begin(), all.end(), [&](QScreen* s) { return s == primary; });
    for (const QScreen* screen : all) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect area = screen->geometry();
        // A 1280×720 area at ratio 1.5 becomes 1920×1080, and the cast drops any fraction.
        screens.push_back({screen->name().toStdString(), int32_t(area.x() * ratio),
                           int32_t(area.y() * ratio), int32_t(area.width() * ratio),
                           int32_t(area.height() * ratio), screen == primary});
    }
    return screens;
}
