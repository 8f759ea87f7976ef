#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 16.0;

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x24, 0x2c));
    painter.drawRoundedRect(QRectF(0.5 * unit, 0.5 * unit, 15 * unit, 15 * unit), 3 * unit,
                            3 * unit);

    painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
    const qreal widths[] = {11, 8, 10, 6};
    for (int line = 0; line < 4; ++line) {
        painter.drawRoundedRect(
            QRectF(2.5 * unit, (3 + 3 * line) * unit, widths[line] * unit, 1.4 * unit), 0.7 * unit,
            0.7 * unit);
    }

    painter.setBrush(QColor(0xe0, 0x30, 0x30));
    const QPointF marker[] = {
        {0.8 * unit, 5.2 * unit}, {2.2 * unit, 6.3 * unit}, {0.8 * unit, 7.4 * unit}};
    painter.drawPolygon(marker, 3);
    return pixmap;
}

}  // namespace

QIcon MakeAppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(DrawIcon(size));
    return icon;
}
