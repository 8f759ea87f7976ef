#pragma once

#include <QColor>

#include "script/lookup_tables.h"

// The script's colours as Qt's, for the Qt layers (editor and presentation painting); the
// script library itself stays free of Qt. TColor is laid out 0x00BBGGRR; QColor takes red,
// green and blue apart.
//   ToQColor(0x0000FF) == QColor(255, 0, 0), ToTColor(QColor(0, 0, 255)) == 0xFF0000
inline QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline TColor ToTColor(const QColor& color) {
    return static_cast<TColor>(color.red() | (color.green() << 8) | (color.blue() << 16));
}
