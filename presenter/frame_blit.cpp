#include "presenter/frame_blit.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// GLX's header last: its X11 macros clash with names in other headers.
#include <GL/glx.h>

namespace {

using BlitFunction = void (*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                              GLenum);

bool HasGlExtension(const char* name) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// glBlitFramebuffer from OpenGL 3.0, else from EXT_framebuffer_blit; nullptr without either.
BlitFunction FindBlit() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* name = nullptr;
    if (version != nullptr && std::atoi(version) >= 3) {
        name = "glBlitFramebuffer";
    } else if (HasGlExtension("GL_EXT_framebuffer_blit")) {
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

constexpr GLbitfield kColorBufferBit = 0x00004000;  // GL_COLOR_BUFFER_BIT
constexpr GLenum kNearest = 0x2600;                 // GL_NEAREST

// One test picture: RGBA, the bottom window row first.
using Picture = std::vector<uint32_t>;

// The back colour with the lowest bit of each channel set from a hash of the pixel's place, so
// that a row or column out of place shows almost everywhere along it.
Picture TestPattern(int32_t width, int32_t height, uint32_t backColor, uint32_t seed) {
    // 0xBBGGRR as the settings hold colours is R, G, B, A in memory on a little-endian machine.
    const uint32_t base = (backColor & 0x00FEFEFEu) | 0xFF000000u;
    Picture picture(std::size_t(width) * std::size_t(height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            hash ^= hash >> 15;
            picture[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                base | (hash & 0x00010101u);
        }
    }
    return picture;
}

void DrawPicture(const Picture& picture, int32_t width, int32_t height) {
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_TEXTURE_2D);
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
    glRasterPos2i(0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

Picture ReadBack(int32_t width, int32_t height) {
    Picture picture(std::size_t(width) * std::size_t(height));
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    return picture;
}

// What a row copy does to a picture held in memory.
void ApplyCopy(Picture& picture, const RowCopy& copy, int32_t width) {
    const std::size_t rowPixels = std::size_t(width);
    std::memmove(picture.data() + std::size_t(copy.destination) * rowPixels,
                 picture.data() + std::size_t(copy.source) * rowPixels,
                 std::size_t(copy.rows) * rowPixels * sizeof(uint32_t));
}

}  // namespace

bool FullRedrawForced() {
    const char* value = std::getenv("LUMACUE_FULL_REDRAW");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

bool DriverMovesFrames(int32_t width, int32_t height, uint32_t backColor) {
    if (Blit() == nullptr || width <= 0 || height < 8) return false;
    glDrawBuffer(GL_BACK);
    Picture expected = TestPattern(width, height, backColor, 1);
    DrawPicture(expected, width, height);
    glutSwapBuffers();
    if (ReadBack(width, height) != expected) return false;

    // Up and down, by a row and by a third of the screen; each copy overlaps itself.
    const int64_t large = height / 3;
    for (const int64_t shift : {int64_t{1}, int64_t{-1}, large, -large}) {
        const RowCopy copy = ShiftCopy(shift, height, false);
        ShiftBackBuffer(copy, width);
        ApplyCopy(expected, copy, width);
        if (ReadBack(width, height) != expected) return false;
    }
    return true;
}

void ShiftBackBuffer(const RowCopy& copy, int32_t width) {
    if (copy.rows <= 0) return;
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
    Blit()(0, copy.source, width, copy.source + copy.rows, 0, copy.destination, width,
           copy.destination + copy.rows, kColorBufferBit, kNearest);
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
