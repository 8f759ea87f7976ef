#include "presenter/presenter.h"

#include "presenter/line_tiles.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/system.h"
#include "presenter/core/frame_geometry.h"
#include "presenter/frame_pacing.h"
#include "presenter/presentation.h"
#include "presenter/presentation_window.h"
#include "presenter/presenter_input.h"
#include "presenter/presenter_overlays.h"
#include "presenter/window_focus.h"
#include "script/script_settings.h"

StringList PresentationScript;
ScrollState Scroll;

namespace {

void DrawLines() {
    LayOutForPosition(Scroll.ScrollPosition);
    const VisibleLines visible = VisibleLinesAt(static_cast<int64_t>(LineTiles.size()), LineHeight,
                                                ScreenHeight, Scroll.ScrollPosition);
    if (visible.Count() <= 0) return;
    ProvideLineTiles(visible.first, visible.last, Scroll.Direction);
    for (int64_t i = visible.last; i >= visible.first; --i) {
        LineTiles[static_cast<std::size_t>(i)].Draw(0, float(visible.TopOf(i, LineHeight)),
                                                    TileWidth, TileHeight);
    }
    // A screenful either side stays loaded: the lines painted ahead at the start, and those
    // that a change of direction brings back.
    const int64_t screenful = ScreenHeight / LineHeight + 2;
    ReleaseLineTilesOutside(visible.first - screenful, visible.last + screenful);
}

// GLUT's idle callback: a frame when one is due, else a sleep until then.
void PacedFrame() {
    if (FrameDue()) DisplayFrame();
}

void EndOnWindowClosed() {
    std::_Exit(0);
}

}  // namespace

void StartPresentation(const TScriptSettings& settings, StringList runSection, int32_t width,
                       int32_t height) {
    RaiseProcessPriority();
    ScriptSettings = settings;
    PresentationScript = std::move(runSection);
    Scroll = ScrollState{};
    Scroll.Speed = SpeedOfKey(ScriptSettings.SpeedKey);
    ScreenWidth = width;
    ScreenHeight = height;
    RunPresentation(width, height);
}

void PreparePresentation(int32_t width, int32_t height, const std::function<void()>& layOut) {
    OpenPresentationWindow(width, height);
    try {
        layOut();
    } catch (...) {
        FreeLineTiles();
        ClosePresentationWindow();
        throw;
    }
}

void RunPresentation(int32_t width, int32_t height) {
    SeparateScriptText();
    PreparePresentation(width, height, BuildLineTiles);
    Scroll.LastTick.reset();
    StartFramePacing(ScreenRefreshRate(PresentationScreen().name));
    glutDisplayFunc(DisplayFrame);
    glutReshapeFunc(ReshapeWindow);
    glutKeyboardFunc(KeyboardInput);
    glutSpecialFunc(SpecialInput);
    glutMouseFunc(MouseInput);
    glutIdleFunc(PacedFrame);
    glutCloseFunc(EndOnWindowClosed);
    glutMainLoop();
    EndPresentation();
}

void DisplayFrame() {
    // Lines are painted as they come near the screen, so a frame can run out of memory. An
    // exception must not unwind through GLUT's C loop: give the screen back and end instead.
    try {
        UpdateScroll(Scroll, TickMilliseconds(), ContentHeight);
        RenderFrame();
        glutSwapBuffers();
        TakeKeyboardFocus();
    } catch (const std::exception& error) {
        EndPresentationAfterError(error.what());
    } catch (...) {
        EndPresentationAfterError("unknown error");
    }
}

void RenderFrame() {
    const TColor back = ScriptSettings.BackColor;
    glClearColor(float(RedOf(back)) / 255.0f, float(GreenOf(back)) / 255.0f,
                 float(BlueOf(back)) / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const OrthoBox box = FlipOrtho(ScriptSettings.FlipHorizontal, ScriptSettings.FlipVertical,
                                   ScreenWidth, ScreenHeight);
    glOrtho(box.left, box.right, box.bottom, box.top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    if (Scroll.Blank) return;
    DrawLines();
    DrawOverlays();
}

void KeyboardInput(unsigned char key, int, int) {
    if (HandleKey(Scroll, key) == KeyOutcome::kEnd) EndPresentation();
}

void EndPresentation() {
    FreeLineTiles();
    ClosePresentationWindow();
    std::_Exit(0);
}

void EndPresentationAfterError(const char* message) {
    std::fprintf(stderr, "Lumacue Pro: the presentation stopped: %s\n", message);
    FreeLineTiles();
    ClosePresentationWindow();
    std::_Exit(1);
}
