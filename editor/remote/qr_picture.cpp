/*
 * Encodes the text's UTF-8 bytes with libqrencode at error correction level M and paints each dark
 * module as a square of `moduleSize` pixels on a white one-bit image, shifted by the quiet zone on
 * every side.
 */
#include "editor/remote/qr_picture.h"

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kQuietModules = 4;

// Releases the encoder's result through libqrencode's own free on every return path, the early
// null return included.
struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QImage QrPicture(const QString& text, int moduleSize) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the encoder pick the smallest symbol that holds the bytes.
    const std::unique_ptr<QRcode, QrCodeDeleter> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code || moduleSize < 1) return {};
    const int modules = code->width;
    // Quiet zone on both sides: 21 modules at 4 pixels give (21 + 8) * 4 = 116 pixels square.
    const int side = (modules + 2 * kQuietModules) * moduleSize;
    QImage picture(side, side, QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    // Colour index 0 is white, so the fill leaves the quiet zone and every light module white.
    picture.fill(0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each byte says whether the module is dark.
            if ((code->data[y * modules + x] & 1) == 0) continue;
            const int left = (x + kQuietModules) * moduleSize;
            const int top = (y + kQuietModules) * moduleSize;
            for (int dy = 0; dy < moduleSize; ++dy) {
                for (int dx = 0; dx < moduleSize; ++dx) picture.setPixel(left + dx, top + dy, 1);
            }
        }
    }
    return picture;
}
