/*
 * Checks the tile cutting that splits a BGRA bitmap into fixed-size tiles. TileGridOf counts the
 * grid, CutTile copies one tile into a flat buffer with its rows upside down and zeroes past the
 * bitmap's edge, TileIsBlank finds tiles of a single colour, and TileQuadOf gives a tile's screen
 * rectangle with the covered share of its texture. The cases imply 128 x 128 tiles, numbered row
 * by row, so tile i sits at column i % Columns and row i / Columns. A test bitmap that encodes
 * each pixel's own coordinates turns any misplaced byte into a wrong value.
 */
#include "presenter/core/tile_cutting.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A bitmap whose every pixel names its own place, so a misplaced copy cannot go unnoticed.
struct TestBitmap {
    // The stride is 12 bytes wider than the pixels need, so code that assumes tightly packed rows
    // reads the wrong bytes and fails.
    TestBitmap(int32_t w, int32_t h) : width(w), height(h), stride(w * 4 + 12) {
        bytes.resize(std::size_t(stride) * std::size_t(h));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const auto pixel = Pixel(x, y);
                std::copy(pixel.begin(), pixel.end(), bytes.begin() + y * stride + x * 4);
            }
        }
    }
    // Low bytes of x and y, then their high bits packed into one byte (x's in the low four bits,
    // y's in the high four), so every pixel differs while both sides stay under 4096; (300, 5)
    // gives {44, 5, 1, 0xA5}.
    static std::array<uint8_t, 4> Pixel(int32_t x, int32_t y) {
        return {uint8_t(x), uint8_t(y), uint8_t((x >> 8) | (y >> 8) << 4), 0xA5};
    }
    BgraRows Rows() const { return {bytes.data(), stride, width, height}; }

    int32_t width, height, stride;
    std::vector<uint8_t> bytes;
};

std::array<uint8_t, 4> Texel(const std::vector<uint8_t>& buffer, int32_t column, int32_t row) {
    // Reads the tile buffer as tightly packed rows of TileWidth pixels, four bytes each, with no
    // stride padding.
    const std::size_t at = (std::size_t(row) * TileWidth + std::size_t(column)) * 4;
    return {buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3]};
}

std::vector<uint8_t> Cut(const TestBitmap& bitmap, int32_t tile) {
    std::vector<uint8_t> buffer(kTileBufferBytes, 0xEE);  // stale bytes must not survive
    CutTile(bitmap.Rows(), TileGridOf(bitmap.width, bitmap.height), tile, buffer.data());
    return buffer;
}

// A partial tile counts as a whole one: 1366 / 128 is 10.67, giving 11 columns, 60 rows still need
// one tile row, and a zero-sized bitmap has no tiles at all.
TEST(TileGridOf, CountsPartialTilesAsWhole) {
    struct Case {
        int32_t width, height;
        TileGrid expected;
    } cases[] = {{128, 128, {1, 1}}, {129, 1, {2, 1}},   {1366, 60, {11, 1}}, {1920, 54, {15, 1}},
                 {256, 384, {2, 3}}, {300, 200, {3, 2}}, {0, 0, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(TileGridOf(c.width, c.height), c.expected);
    }
}

// The sizes cover exact tiles, a one-pixel overhang, a single row and a bitmap only 5 wide, so
// each edge of a partial tile is exercised.
TEST(CutTile, PutsEveryPixelWhereTheTextureExpectsItAndZeroesTheRest) {
    for (const auto& [width, height] :
         {std::pair{128, 128}, {129, 1}, {1366, 60}, {256, 256}, {300, 200}, {5, 130}}) {
        const TestBitmap bitmap(width, height);
        const TileGrid grid = TileGridOf(width, height);
        for (int32_t tile = 0; tile < grid.TileCount(); ++tile) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " tile " +
                         std::to_string(tile));
            const std::vector<uint8_t> buffer = Cut(bitmap, tile);
            const int32_t x0 = tile % grid.Columns * TileWidth;
            const int32_t y0 = tile / grid.Columns * TileHeight;
            for (int32_t row = 0; row < TileHeight; ++row) {
                for (int32_t column = 0; column < TileWidth; ++column) {
                    // Texture row 0 holds the tile's bottom bitmap row, so row r maps to y0 + 127
                    // - r; for 129 x 1, tile 0's row 127 is bitmap row 0 and every other row lies
                    // past the bitmap and must be zero.
                    const int32_t x = x0 + column, y = y0 + (TileHeight - 1 - row);
                    const auto expected = x < width && y < height ? TestBitmap::Pixel(x, y)
                                                                  : std::array<uint8_t, 4>{};
                    ASSERT_EQ(Texel(buffer, column, row), expected) << column << "," << row;
                }
            }
        }
    }
}

TEST(TileIsBlank, FindsTilesOfOnlyTheBackgroundPixel) {
    // 300 x 200 of one value, with one differing pixel in tile (1, 1) and one in tile (2, 0).
    std::vector<uint32_t> pixels(300 * 200, 0xFF808080u);
    // Index 150 * 300 + 130 is x 130, y 150, in column 1, row 1, so tile 4; the next is x 299, y
    // 127, the last column and last row of tile 2, so edge pixels are checked too.
    pixels[150 * 300 + 130] = 0xFF808081u;
    pixels[127 * 300 + 299] = 0xFF000000u;
    const BgraRows rows{reinterpret_cast<const uint8_t*>(pixels.data()), 300 * 4, 300, 200};
    const TileGrid grid = TileGridOf(300, 200);
    std::vector<bool> blank;
    for (int32_t i = 0; i < grid.TileCount(); ++i) {
        blank.push_back(TileIsBlank(rows, grid, i, 0xFF808080u));
    }
    EXPECT_EQ(blank, (std::vector<bool>{true, true, false, true, false, true}));
    // A tile made entirely of 0xFF808080 is not blank when a different background value is asked
    // for.
    EXPECT_FALSE(TileIsBlank(rows, grid, 0, 0xFF000000u));
}

TEST(TileQuadOf, PlacesTheGridAndCoversOnlyTheBitmap) {
    // 300 x 200 at (0, 10): three columns (the last 44 wide), two rows (the last 72 high).
    struct Case {
        int32_t column, row;
        TileQuad expected;
    } cases[] = {
        {0, 0, {0, 10, 128, 138, 1, 0}},
        {1, 0, {128, 10, 256, 138, 1, 0}},
        {2, 0, {256, 10, 300, 138, 44 / 128.0f, 0}},
        {0, 1, {0, 138, 128, 210, 1, 56 / 128.0f}},
        {1, 1, {128, 138, 256, 210, 1, 56 / 128.0f}},
        {2, 1, {256, 138, 300, 210, 44 / 128.0f, 56 / 128.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        // The last two arguments are the drawn size of a whole tile; the last column covers 44 of
        // 128 texels, so its u is 44/128, and the last row's 72 rows occupy flipped texture rows
        // 56 to 127, so v is 56/128. Scaled, 64 x 32 is half a tile wide and a quarter high: 256 *
        // 0.5 = 128 wide, 256 * 0.25 = 64 high, and v = (128 - 32) / 128 = 0.75.
        EXPECT_EQ(TileQuadOf(300, 200, c.column, c.row, 0, 10, 128, 128), c.expected);
    }
    // Scaled tiles keep the proportion of the covered part.
    EXPECT_EQ(TileQuadOf(64, 32, 0, 0, 5, 5, 256, 256), (TileQuad{5, 5, 133, 69, 0.5f, 0.75f}));
}

}  // namespace
