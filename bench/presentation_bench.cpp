// Presentation cost for generated scripts at 1920 x 1080, font size 46: layout time, textures,
// peak memory, and frame time against a loop that only clears and swaps, measured in one run.
// Run on a display, e.g.: scripts/with-display.sh build/bench/presentation_bench
#include <QGuiApplication>

#include "presenter/line_tiles.h"

#include <GL/freeglut.h>
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "presenter/presentation.h"
#include "presenter/presentation_window.h"
#include "presenter/presenter.h"
#include "script/script_settings.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kFrames = 300;
constexpr double kPixelsPerFrame = 750.0 / 60.0;

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double MeanClearAndSwapMs() {
    const auto start = BenchClock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glutSwapBuffers();
        glFinish();
    }
    return MillisecondsSince(start) / kFrames;
}

struct ScrollFigures {
    double meanMs = 0;
    double worstMs = 0;
};

ScrollFigures ScrollFrames() {
    ScrollFigures figures;
    const auto start = BenchClock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto frameStart = BenchClock::now();
        Scroll.ScrollPosition = kHeight + frame * kPixelsPerFrame;
        RenderFrame();
        glutSwapBuffers();
        glFinish();
        figures.worstMs = std::max(figures.worstMs, MillisecondsSince(frameStart));
    }
    figures.meanMs = MillisecondsSince(start) / kFrames;
    return figures;
}

std::size_t TexturesHeld() {
    std::size_t count = 0;
    for (const TOpenGLTileBitmap& tiles : LineTiles) count += tiles.UploadedCount();
    return count;
}

double Measure(int wordCount, bool report = true) {
    PresentationScript = GenerateRunSection(wordCount, 40);
    ScriptSettings = TScriptSettings{};
    Scroll = ScrollState{};

    const auto start = BenchClock::now();
    BuildLineTiles();
    const double layoutMs = MillisecondsSince(start);
    RenderFrame();
    glutSwapBuffers();
    glFinish();
    const double firstFrameMs = MillisecondsSince(start);
    const std::size_t texturesAtStart = TexturesHeld();

    const double before = MeanClearAndSwapMs();
    const ScrollFigures scroll = ScrollFrames();
    const double after = MeanClearAndSwapMs();
    const double clearAndSwap = (before + after) / 2;

    const std::size_t lines = LineTiles.size();
    if (!report) {
        FreeLineTiles();
        return layoutMs;
    }
    const std::size_t tilesPerLine = std::size_t(TileGridOf(kWidth, LineHeight).TileCount());
    std::printf("%6d words: %zu screen lines of %d px\n", wordCount, lines, LineHeight);
    std::printf("  layout %.1f ms, first frame drawn after %.1f ms\n", layoutMs, firstFrameMs);
    std::printf(
        "  textures held: %zu at start, %zu after scrolling (all lines up front: %zu, "
        "%.0f MiB)\n",
        texturesAtStart, TexturesHeld(), lines * tilesPerLine,
        double(lines * tilesPerLine * kTileBufferBytes) / (1 << 20));
    std::printf("  peak resident memory so far: %.1f MiB\n", PeakResidentKiB() / 1024.0);
    std::printf("  frame %.3f ms (worst %.3f) vs clear-and-swap %.3f ms: ratio %.2f\n",
                scroll.meanMs, scroll.worstMs, clearAndSwap, scroll.meanMs / clearAndSwap);
    FreeLineTiles();
    return layoutMs;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ScreenWidth = kWidth;
    ScreenHeight = kHeight;
    OpenPresentationWindow(kWidth, kHeight);
    glutDisplayFunc([] {});
    for (int i = 0; i < 10; ++i) glutMainLoopEvent();

    std::printf("peak resident memory before any script: %.1f MiB\n", PeakResidentKiB() / 1024.0);
    Measure(1000, false);  // fonts, glyph caches and the rasteriser's shaders warm up here
    const double small = Measure(1000);
    const double large = Measure(10000);
    std::printf("layout time 10,000 / 1,000 words: %.2f (10 would be linear)\n", large / small);
    ClosePresentationWindow();
    return 0;
}
