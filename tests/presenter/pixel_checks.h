#pragma once

#include <QRgb>

#include <climits>
#include <cstdlib>

#include "script/qt_color.h"

inline QRgb RgbOf(TColor color) {
    return ToQColor(color).rgb();
}

// Smoothing blends a text colour into the background; any other colour is a fault.
inline bool IsBlendOf(QRgb pixel, QRgb back, QRgb text) {
    const int channels[3][3] = {{qRed(pixel), qRed(back), qRed(text)},
                                {qGreen(pixel), qGreen(back), qGreen(text)},
                                {qBlue(pixel), qBlue(back), qBlue(text)}};
    double amount = -1;
    for (const auto& c : channels) {
        if (c[1] == c[2]) {
            if (std::abs(c[0] - c[1]) > 2) return false;
            continue;
        }
        const double t = double(c[0] - c[1]) / double(c[2] - c[1]);
        if (t < -0.02 || t > 1.02 || (amount >= 0 && std::abs(t - amount) > 0.03)) return false;
        amount = t;
    }
    return true;
}

// The bounding box and number of pixels that pass a test.
struct Ink {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    int count = 0;

    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
    }
};
