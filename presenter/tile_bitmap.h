#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "presenter/core/tile_cutting.h"

class QImage;

// CutBitmap
// A bitmap cut into its tiles as OpenGL takes them (CutTile), made on any thread and uploaded
// later on the OpenGL thread. Tiles that are all `blank` hold no texels and get no texture.
struct CutBitmap {
    int32_t width = 0;
    int32_t height = 0;
    TileGrid grid;
    std::vector<std::vector<uint8_t>> tiles;  // row-major like the grid; empty: blank
};

// CutBitmapOf()
// Cuts `bitmap` (any format; RGB32 and ARGB32 are used as they are, others converted once).
// A null or empty bitmap gives an empty grid.
CutBitmap CutBitmapOf(const QImage* bitmap, std::optional<uint32_t> blank = std::nullopt);

// DrawBoundTile()
// Draws the texture bound to GL_TEXTURE_2D over `quad`, the tile's first row at the top (tiles
// hold their rows bottom-up, as OpenGL reads them).
void DrawBoundTile(const TileQuad& quad);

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

    // Replaces all textures with the tiles of a bitmap cut beforehand.
    void Upload(const CutBitmap& cut);

    // Draws the grid with the bitmap's top-left corner at (x, y), a whole tile measuring
    // tileW x tileH. Partial tiles cover only the bitmap's own pixels. Nothing without textures.
    // The textures sample the nearest texel: the presentation draws them one to one at whole
    // pixels, where that shows every texel exactly and costs the least. Texturing must be on
    // (SetupRenderState).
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
