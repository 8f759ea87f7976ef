#include "presenter/frame_blit.h"

#include "presenter/core/extension_list.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

// GLX's header last: its X11 macros clash with names in other headers.
#include <GL/glx.h>

namespace {

constexpr GLbitfield kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
constexpr GLenum kNearest = 0x2600;                 // GL_NEAREST

using BlitFunction = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                              GLenum);

// glBlitFramebuffer from OpenGL 3.0, else from EXT_framebuffer_blit; nullptr without either.
BlitFunction FindBlit() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* name = nullptr;
    if (version != nullptr && std::atoi(version) >= 3) {
        name = "glBlitFramebuffer";
    } else if (ListsExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                              "GL_EXT_framebuffer_blit")) {
        name = "glBlitFramebufferEXT";
    }
    if (name == nullptr) return nullptr;
    return reinterpret_cast<BlitFunction>(
        glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

// The blit of the context that was current when it was first asked for. Every presentation
// draws through the same driver, so one look-up serves the process.
BlitFunction Blit() {
    static const BlitFunction blit = FindBlit();
    return blit;
}

// One blit of whole rows from the read framebuffer to the draw framebuffer.
void BlitRows(int32_t width, int32_t source, int32_t destination, int32_t rows) {
    Blit()(0, source, width, source + rows, 0, destination, width, destination + rows,
           kColorBufferBit, kNearest);
}

// The test picture is drawn and read back a band of rows at a time, so that even at 4K it
// costs no more than a few hundred kilobytes.
constexpr int32_t kBandRows = 32;

// One band of rows of RGBA pixels, the bottom window row first.
using Pixels = std::vector<uint32_t>;

// Row `row` of the test picture: the back colour with the lowest bit of each channel set from
// a hash of the pixel's place, so that a row or column out of place shows almost everywhere
// along it.
void PatternRow(uint32_t* pixels, int32_t width, int32_t row, uint32_t backColor) {
    // 0xBBGGRR as the settings hold colours is R, G, B, A in memory on a little-endian machine.
    const uint32_t base = (backColor & 0x00FEFEFEu) | 0xFF000000u;
    for (int32_t x = 0; x < width; ++x) {
        uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(row) * 19349663u;
        hash ^= hash >> 13;
        hash *= 0x5bd1e995u;
        hash ^= hash >> 15;
        pixels[x] = base | (hash & 0x00010101u);
    }
}

// Draws the bound texture's top `rows` rows (of kBandRows) one to one onto window rows
// first..first + rows - 1, as the frames draw their lines.
void DrawBand(int32_t width, int32_t first, int32_t rows) {
    const float bottom = float(rows) / float(kBandRows);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, first);
    glTexCoord2f(1, 0);
    glVertex2i(width, first);
    glTexCoord2f(1, bottom);
    glVertex2i(width, first + rows);
    glTexCoord2f(0, bottom);
    glVertex2i(0, first + rows);
    glEnd();
}

// Draws the pattern as the frames draw their lines, as textured quads, one band at a time: the
// renderer's drawing code for them is then built once, for the test and the frames alike.
void DrawPattern(int32_t width, int32_t height, uint32_t backColor) {
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT |
                 GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_DITHER);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, kBandRows, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    Pixels band(std::size_t(width) * kBandRows);
    for (int32_t first = 0; first < height; first += kBandRows) {
        const int32_t rows = std::min(kBandRows, height - first);
        for (int32_t row = 0; row < rows; ++row) {
            PatternRow(band.data() + std::size_t(row) * std::size_t(width), width, first + row,
                       backColor);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        band.data());
        DrawBand(width, first, rows);
    }
    glDeleteTextures(1, &texture);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

// True when window row r of the back buffer holds pattern row origin[r] for every row.
bool BackBufferHolds(const std::vector<int32_t>& origin, int32_t width, uint32_t backColor) {
    const auto height = static_cast<int32_t>(origin.size());
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    Pixels band(std::size_t(width) * kBandRows);
    Pixels expected(static_cast<std::size_t>(width));
    for (int32_t first = 0; first < height; first += kBandRows) {
        const int32_t rows = std::min(kBandRows, height - first);
        glReadPixels(0, first, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        for (int32_t row = 0; row < rows; ++row) {
            PatternRow(expected.data(), width, origin[std::size_t(first + row)], backColor);
            if (!std::equal(expected.begin(), expected.end(),
                            band.begin() + std::ptrdiff_t(row) * width)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool FullRedrawForced() {
    const char* value = std::getenv("LUMACUE_FULL_REDRAW");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool DriverMovesFrames(int32_t width, int32_t height, uint32_t backColor) {
    if (Blit() == nullptr || width <= 0 || height < 8) return false;
    glDrawBuffer(GL_BACK);
    DrawPattern(width, height, backColor);
    glutSwapBuffers();
    // Which pattern row each window row holds.
    std::vector<int32_t> origin(static_cast<std::size_t>(height));
    std::iota(origin.begin(), origin.end(), 0);
    if (!BackBufferHolds(origin, width, backColor)) return false;

    // Up and down, by a row (in bands of one row) and by a third of the screen (in two bands).
    const int64_t large = height / 3;
    for (const int64_t shift : {int64_t{1}, int64_t{-1}, large, -large}) {
        const RowCopy copy = ShiftCopy(shift, height, false);
        ShiftBackBuffer(copy, width);
        const std::vector<int32_t> before = origin;
        std::copy_n(before.begin() + copy.source, copy.rows, origin.begin() + copy.destination);
        if (!BackBufferHolds(origin, width, backColor)) return false;
    }
    return true;
}

void ShiftBackBuffer(const RowCopy& copy, int32_t width) {
    const std::vector<RowCopy> bands = BandsWithoutOverlap(copy);
    if (bands.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    for (const RowCopy& band : bands) BlitRows(width, band.source, band.destination, band.rows);
}

void ClipDrawingTo(const std::optional<PixelRect>& area, const FrameLook& look) {
    if (!area) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelRect window = WindowRect(*area, look);
    glEnable(GL_SCISSOR_TEST);
    glScissor(window.x, window.y, window.width, window.height);
}
