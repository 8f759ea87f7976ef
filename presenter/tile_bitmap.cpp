/*
 * Turns a QImage into a grid of OpenGL textures and draws them as quads. CutBitmapOf brings the
 * image to 32-bit pixels and copies each tile that is not blank into its own buffer. Upload gives
 * each filled buffer a texture and leaves name 0 for blank tiles. Draw walks the grid row by row,
 * binding and drawing each non-zero texture. FreeTextures runs before each upload, on move
 * assignment and in the destructor, so an object holds the textures of at most one bitmap.
 */
#include "presenter/tile_bitmap.h"

#include <QImage>

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <utility>

#ifndef GL_BGRA
// Defined only when gl.h lacks it, as headers offering just OpenGL 1.1 do; Upload passes it as the
// texel format.
#define GL_BGRA 0x80E1
#endif

// Leaves `other` with no textures and a zero size, so its destructor deletes nothing this object
// now owns.
TOpenGLTileBitmap::TOpenGLTileBitmap(TOpenGLTileBitmap&& other) noexcept
    : m_textures(std::exchange(other.m_textures, {})),
      m_grid(std::exchange(other.m_grid, {})),
      m_width(std::exchange(other.m_width, 0)),
      m_height(std::exchange(other.m_height, 0)) {}

TOpenGLTileBitmap& TOpenGLTileBitmap::operator=(TOpenGLTileBitmap&& other) noexcept {
    // Without this check, FreeTextures would delete the very textures about to be taken over.
    if (this != &other) {
        FreeTextures();
        m_textures = std::exchange(other.m_textures, {});
        m_grid = std::exchange(other.m_grid, {});
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

TOpenGLTileBitmap::~TOpenGLTileBitmap() {
    FreeTextures();
}

CutBitmap CutBitmapOf(const QImage* bitmap, std::optional<uint32_t> blank) {
    CutBitmap cut;
    // Returns a zero size, a default grid and no tiles, for which Upload creates no textures.
    if (bitmap == nullptr || bitmap->width() == 0 || bitmap->height() == 0) return cut;

    // RGB32 is already blue, green, red, 0xFF in memory; anything else is converted once.
    const QImage copy =
        bitmap->format() == QImage::Format_RGB32 || bitmap->format() == QImage::Format_ARGB32
            ? *bitmap
            : bitmap->convertToFormat(QImage::Format_RGB32);
    cut.width = copy.width();
    cut.height = copy.height();
    cut.grid = TileGridOf(cut.width, cut.height);
    const BgraRows rows{copy.constBits(), copy.bytesPerLine(), cut.width, cut.height};
    // Every tile keeps its row-major slot; a blank one stays an empty vector there, so indices
    // still match the grid.
    cut.tiles.resize(static_cast<std::size_t>(cut.grid.TileCount()));
    for (int32_t i = 0; i < cut.grid.TileCount(); ++i) {
        if (blank && TileIsBlank(rows, cut.grid, i, *blank)) continue;
        std::vector<uint8_t>& tile = cut.tiles[static_cast<std::size_t>(i)];
        tile.resize(kTileBufferBytes);
        CutTile(rows, cut.grid, i, tile.data());
    }
    return cut;
}

void TOpenGLTileBitmap::LoadFromBitmap(const QImage* bitmap, std::optional<uint32_t> blank) {
    Upload(CutBitmapOf(bitmap, blank));
}

void TOpenGLTileBitmap::Upload(const CutBitmap& cut) {
    FreeTextures();
    m_width = cut.width;
    m_height = cut.height;
    m_grid = cut.grid;
    // With no tiles, m_textures stays empty and Loaded() is false.
    if (cut.tiles.empty()) return;
    // Zero-filled first, so a skipped blank tile keeps name 0, which Draw and UploadedCount pass
    // over.
    m_textures.assign(cut.tiles.size(), 0);
    for (std::size_t i = 0; i < cut.tiles.size(); ++i) {
        if (cut.tiles[i].empty()) continue;
        GLuint& texture = m_textures[i];
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Texture state belongs to the texture: set once here rather than in every frame.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        // Internal format 4 asks for four components; every tile, partial ones included, is a full
        // TileWidth x TileHeight buffer.
        glTexImage2D(GL_TEXTURE_2D, 0, 4, TileWidth, TileHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     cut.tiles[i].data());
    }
}

std::size_t TOpenGLTileBitmap::UploadedCount() const {
    // Counts only tiles that received a texture, not blank ones.
    return static_cast<std::size_t>(std::count_if(m_textures.begin(), m_textures.end(),
                                                  [](uint32_t name) { return name != 0; }));
}

void DrawBoundTile(const TileQuad& quad) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(quad.left, quad.top);
    glTexCoord2f(0, quad.tBottom);
    glVertex2f(quad.left, quad.bottom);
    glTexCoord2f(quad.sRight, quad.tBottom);
    glVertex2f(quad.right, quad.bottom);
    glTexCoord2f(quad.sRight, 1);
    glVertex2f(quad.right, quad.top);
    glEnd();
}

void TOpenGLTileBitmap::Draw(float x, float y, float tileW, float tileH) const {
    if (m_textures.empty()) return;
    for (int32_t r = 0; r < m_grid.Rows; ++r) {
        for (int32_t c = 0; c < m_grid.Columns; ++c) {
            // Same row-major index as Upload used: tile (c, r) is r * Columns + c.
            const uint32_t texture = m_textures[static_cast<std::size_t>(r * m_grid.Columns + c)];
            if (texture == 0) continue;
            const TileQuad quad = TileQuadOf(m_width, m_height, c, r, x, y, tileW, tileH);
            glBindTexture(GL_TEXTURE_2D, texture);
            DrawBoundTile(quad);
        }
    }
}

void TOpenGLTileBitmap::FreeTextures() {
    // Name 0 (a blank tile) is skipped by glDeleteTextures.
    if (!m_textures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    }
    // Cleared so Loaded() turns false and a second call deletes nothing twice.
    m_textures.clear();
}
