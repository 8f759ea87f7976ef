#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "presenter/tile_cutting.h"

class QImage;

// TOpenGLTileBitmap
// A bitmap uploaded as a grid of 128 x 128 textures and drawn as textured quads. It owns its
// textures. Every call needs the presentation's OpenGL context to be current.
class TOpenGLTileBitmap {
public:
    TOpenGLTileBitmap() = default;
    TOpenGLTileBitmap(TOpenGLTileBitmap&& other) noexcept;
    TOpenGLTileBitmap& operator=(TOpenGLTileBitmap&& other) noexcept;
    TOpenGLTileBitmap(const TOpenGLTileBitmap&) = delete;
    TOpenGLTileBitmap& operator=(const TOpenGLTileBitmap&) = delete;
    ~TOpenGLTileBitmap();

    // Replaces all textures with the tiles of `bitmap`. A null or empty bitmap leaves none.
    // Tiles made only of the pixel value `blank` (0xAARRGGBB as QImage holds it) get no texture
    // and are not drawn: for a screen cleared to that colour they would change nothing and cost
    // memory and fill time. The bitmap stays the caller's.
    void LoadFromBitmap(const QImage* bitmap, std::optional<uint32_t> blank = std::nullopt);

    // Draws the grid with the bitmap's top-left corner at (x, y), a whole tile measuring
    // tileW x tileH. Partial tiles cover only the bitmap's own pixels. Nothing without textures.
    void Draw(float x, float y, float tileW, float tileH) const;

    void FreeTextures();

    bool Loaded() const { return !m_textures.empty(); }
    std::size_t UploadedCount() const;
    TileGrid Grid() const { return m_grid; }
    const std::vector<uint32_t>& Textures() const { return m_textures; }

private:
    std::vector<uint32_t> m_textures;  // row-major: tile (c, r) is r * Columns + c; 0 blank
    TileGrid m_grid;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
