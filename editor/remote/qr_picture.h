#pragma once

#include <QImage>
#include <QString>

// QrPicture()
// `text` as a QR code (error correction level M), black on white with the four-module quiet
// zone readers need, each module `moduleSize` pixels square; a null image when the text does not
// fit in a QR code.
//   QrPicture("http://192.168.1.20:47380/", 4) -> 116 x 116 pixels (25 modules + 8 quiet, x 4)
QImage QrPicture(const QString& text, int moduleSize);
