#pragma once

#include <cstddef>
#include <cstdint>

// OpenGL 1.1 only promises power-of-two textures, so a line bitmap goes up as a grid of
// square tiles. The same numbers are the tiles' size on screen.
inline constexpr int32_t TileWidth = 128;
inline constexpr int32_t TileHeight = 128;
inline constexpr std::size_t kTileBufferBytes = std::size_t{TileWidth} * TileHeight * 4;

struct TileGrid {
    int32_t Columns = 0;
    int32_t Rows = 0;

    int32_t TileCount() const { return Columns * Rows; }
    bool operator==(const TileGrid&) const = default;
};

// TileGridOf()
// Tiles across and down a bitmap, a partial tile counting as one.
//   TileGridOf(129, 1) == {2, 1}, TileGridOf(1366, 60) == {11, 1}, TileGridOf(0, 5) == {0, 1}
TileGrid TileGridOf(int32_t width, int32_t height);

// A 32-bit bitmap read row by row: 4 bytes per pixel, blue, green, red, fourth byte; row 0 on top.
struct BgraRows {
    const uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// CutTile()
// Fills `buffer` (kTileBufferBytes) with tile `tileIndex` of the grid, row-major, as OpenGL
// takes it: texel rows run upwards, so the tile's top bitmap row is the buffer's last texel row
// (t = 1), and every texel outside the bitmap is zero (right of it in the last column, at the
// low rows in the last row).
void CutTile(const BgraRows& bitmap, const TileGrid& grid, int32_t tileIndex, uint8_t* buffer);

// TileIsBlank()
// True when every pixel of tile `tileIndex` is the 32-bit value `pixel` (as the bitmap holds it
// in memory). Such a tile need not be uploaded where the screen beneath already shows that
// colour.
bool TileIsBlank(const BgraRows& bitmap, const TileGrid& grid, int32_t tileIndex, uint32_t pixel);

// One tile's quad and the part of its texture that shows. The top edge is always at t = 1.
struct TileQuad {
    float left = 0, top = 0, right = 0, bottom = 0;
    float sRight = 1;   // s at the right edge
    float tBottom = 0;  // t at the bottom edge

    bool operator==(const TileQuad&) const = default;
};

// TileQuadOf()
// Where tile (column, row) of a width x height bitmap goes when the bitmap's top-left corner is
// at (x, y) and a whole tile measures tileW x tileH. A partial tile is drawn only over the
// bitmap's own pixels: its zero padding would otherwise show as a black band beside or below
// the bitmap on any background that is not black.
//   300 x 200 at (0, 10), tile 128: tile (2, 1) covers x 256..300, y 138..210, s 0..44/128,
//   t 56/128..1
TileQuad TileQuadOf(int32_t width, int32_t height, int32_t column, int32_t row, float x, float y,
                    float tileW, float tileH);
