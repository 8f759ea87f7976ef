/*
 * Cuts a BGRA bitmap into texture tiles: TileGridOf counts them, CutTile copies one, flipped, into
 * an upload buffer, TileIsBlank tests it for one colour, and TileQuadOf places it on screen. Each
 * finds a tile's origin from a row-major index over grid.Columns.
 */
#include "presenter/core/tile_cutting.h"

#include <algorithm>
#include <cstring>

TileGrid TileGridOf(int32_t width, int32_t height) {
    // This is ceiling division: 129 pixels wide gives 1 + 1 = 2 columns.
    return {width / TileWidth + (width % TileWidth > 0 ? 1 : 0),
            height / TileHeight + (height % TileHeight > 0 ? 1 : 0)};
}

void CutTile(const BgraRows& bitmap, const TileGrid& grid, int32_t tileIndex, uint8_t* buffer) {
    constexpr std::ptrdiff_t kTexelRowBytes = std::ptrdiff_t{TileWidth} * 4;
    const int32_t x0 = (tileIndex % grid.Columns) * TileWidth;
    const int32_t y0 = (tileIndex / grid.Columns) * TileHeight;
    // In the last column only the bitmap's remaining width is copied. Width 300 with x0 256 gives
    // 44 pixels, or 176 bytes.
    const std::size_t rowBytes = std::size_t(std::min(TileWidth, bitmap.width - x0)) * 4;
    const int32_t yEnd = std::min(y0 + TileHeight, bitmap.height);

    // Zeroing the buffer first leaves the padding to the right of and below the bitmap at zero.
    std::memset(buffer, 0, kTileBufferBytes);
    // Writing starts at the buffer's last texel row and steps back, so bitmap rows land upside
    // down, as OpenGL's t axis expects.
    uint8_t* destination = buffer + kTileBufferBytes - kTexelRowBytes;
    for (int32_t y = y0; y < yEnd; ++y) {
        const uint8_t* source = bitmap.bits + y * bitmap.bytesPerLine + std::ptrdiff_t{x0} * 4;
        std::memcpy(destination, source, rowBytes);
        destination -= kTexelRowBytes;
    }
}

bool TileIsBlank(const BgraRows& bitmap, const TileGrid& grid, int32_t tileIndex, uint32_t pixel) {
    const int32_t x0 = (tileIndex % grid.Columns) * TileWidth;
    const int32_t y0 = (tileIndex / grid.Columns) * TileHeight;
    const int32_t xEnd = std::min(x0 + TileWidth, bitmap.width);
    const int32_t yEnd = std::min(y0 + TileHeight, bitmap.height);
    for (int32_t y = y0; y < yEnd; ++y) {
        const uint8_t* row = bitmap.bits + y * bitmap.bytesPerLine;
        for (int32_t x = x0; x < xEnd; ++x) {
            uint32_t value = 0;
            std::memcpy(&value, row + std::ptrdiff_t{x} * 4, sizeof value);
            if (value != pixel) return false;
        }
    }
    return true;
}

TileQuad TileQuadOf(int32_t width, int32_t height, int32_t column, int32_t row, float x, float y,
                    float tileW, float tileH) {
    const float coveredColumns = float(std::min(TileWidth, width - column * TileWidth));
    const float coveredRows = float(std::min(TileHeight, height - row * TileHeight));
    TileQuad quad;
    quad.left = x + float(column) * tileW;
    quad.top = y + float(row) * tileH;
    quad.right = quad.left + tileW * coveredColumns / float(TileWidth);
    quad.bottom = quad.top + tileH * coveredRows / float(TileHeight);
    quad.sRight = coveredColumns / float(TileWidth);
    // t counts from the bottom, so the covered rows sit at the top. 72 rows give a tBottom of 1 -
    // 72/128.
    quad.tBottom = 1.0f - coveredRows / float(TileHeight);
    return quad;
}
