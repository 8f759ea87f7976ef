#include "presenter/presenter.h"

#include "presenter/presentation.h"

#include <GL/freeglut.h>
#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "platform/end_signals.h"
#include "platform/presentation_process.h"
#include "platform/startup_phases.h"
#include "platform/system.h"
#include "platform/terminal_text.h"
#include "presenter/core/frame_damage.h"
#include "presenter/core/frame_geometry.h"
#include "presenter/frame_blit.h"
#include "presenter/frame_pacing.h"
#include "presenter/presentation_options.h"
#include "presenter/presentation_pace.h"
#include "presenter/presentation_window.h"
#include "presenter/presenter_input.h"
#include "presenter/presenter_overlays.h"
#include "presenter/window_focus.h"
#include "presenter/window_watch.h"

#include <GL/glx.h>

namespace {

// SIGTERM, SIGHUP and SIGINT end the presentation at the next pass of the frame loop, as Esc
// does; should a step of the loop take longer than this, the process ends without it.
constexpr std::chrono::milliseconds kEndSignalFallback{200};

// The presentation GLUT's callbacks serve: they carry no context of their own. Set once, by
// RunPresentation, for the rest of the process.
Presentation* s_running = nullptr;

Presentation& Running() {
    return *s_running;
}

// Lays the script out for the current position and makes sure the lines the frame shows hold
// their textures; returns those lines.
VisibleLines PrepareLines(Presentation& presentation) {
    const ScrollState& scroll = presentation.Scroll;
    LayOutForPosition(presentation, scroll.ScrollPosition);
    const VisibleLines visible =
        VisibleLinesAt(static_cast<int64_t>(presentation.LineTiles.size()), presentation.LineHeight,
                       presentation.ScreenHeight, scroll.ScrollPosition);
    if (visible.Count() > 0) {
        ProvideLineTiles(presentation, visible.first, visible.last, scroll.Direction);
    }
    return visible;
}

// Draws the visible lines that reach into picture rows `area` (all of them when nullopt).
void DrawLines(Presentation& presentation, const VisibleLines& visible,
               const std::optional<PixelRect>& area = std::nullopt) {
    const int32_t lineHeight = presentation.LineHeight;
    for (int64_t i = visible.last; i >= visible.first; --i) {
        const int64_t top = visible.TopOf(i, lineHeight);
        if (area && (top >= area->y + area->height || top + lineHeight <= area->y)) continue;
        presentation.LineTiles[static_cast<std::size_t>(i)].Draw(0, float(top), TileWidth,
                                                                 TileHeight);
    }
}

// A screenful either side stays loaded: the lines painted ahead at the start, and those that a
// change of direction brings back.
void ReleaseFarLines(Presentation& presentation, const VisibleLines& visible) {
    if (visible.Count() <= 0) return;
    const int64_t screenful = presentation.ScreenHeight / presentation.LineHeight + 2;
    ReleaseLineTilesOutside(presentation, visible.first - screenful, visible.last + screenful);
}

// What the frame for the current scroll position shows.
FrameRecord CurrentFrame(Presentation& presentation) {
    const TScriptSettings& settings = presentation.ScriptSettings;
    const PresentationWindow& window = presentation.window;
    FrameRecord record;
    FrameLook& look = record.look;
    look.screenWidth = presentation.ScreenWidth;
    look.screenHeight = presentation.ScreenHeight;
    look.viewportWidth = window.viewportWidth;
    look.viewportHeight = window.viewportHeight;
    look.flipHorizontal = settings.FlipHorizontal;
    look.flipVertical = settings.FlipVertical;
    look.blank = presentation.Scroll.Blank;
    look.backColor = settings.BackColor;
    look.fontColor = settings.FontColor;
    look.lineHeight = presentation.LineHeight;
    record.position = std::llrint(presentation.Scroll.ScrollPosition);
    record.overlays = PlaceOverlays(presentation);
    return record;
}

// Moves the picture in the back buffer as `plan` says and draws what came in and the overlays.
void RenderShiftedFrame(Presentation& presentation, const FramePlan& plan, const FrameLook& look) {
    SetupRenderState(presentation);
    const VisibleLines visible = PrepareLines(presentation);
    ShiftBackBuffer(ShiftCopy(plan.shift, look.screenHeight, look.flipVertical), look.screenWidth);
    for (const PixelRect& area : plan.redraw) {
        ClipDrawingTo(area, look);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawLines(presentation, visible, area);
    }
    ClipDrawingTo(std::nullopt, look);
    DrawOverlays(presentation);
    ReleaseFarLines(presentation, visible);
}

// The first frame after the window has come up and taken the keyboard runs onScreen, once. The
// window shown meanwhile goes then: a focus it still holds moves to the picture first, since a
// withdrawn window's focus would fall to no window.
void AnnounceOnScreen(Presentation& presentation) {
    if (!presentation.onScreen || !KeyboardFocusSettled(presentation.focus)) return;
    TakeKeyboardFromOwnWindows(presentation.focus);
    const std::function<void()> onScreen = std::move(presentation.onScreen);
    presentation.onScreen = nullptr;
    onScreen();
}

// GLUT's callbacks, each handing its event to the running presentation.

// GLUT asks for the picture again when the window was uncovered or mapped: what it showed may
// be gone, so the frame is drawn whole.
void OnDisplay() {
    RequestFullRedraw(Running());
    DisplayFrame(Running());
}

// The idle callback: a frame when one is due, else a sleep until then. A signal cuts the sleep
// short.
void OnIdle() {
    if (EndSignalled()) EndPresentation(Running());
    if (FrameDue(Running().pacing)) DisplayFrame(Running());
}

void OnReshape(int width, int height) {
    ReshapeWindow(Running().window, width, height);
}

void OnKeyboard(unsigned char key, int, int) {
    if (KeyPressed(Running(), key, false)) KeyboardInput(Running(), key);
}

void OnKeyboardUp(unsigned char key, int, int) {
    KeyReleased(Running(), key, false);
}

void OnSpecialKey(int key, int, int) {
    if (KeyPressed(Running(), key, true)) SpecialInput(Running(), key);
}

void OnSpecialKeyUp(int key, int, int) {
    KeyReleased(Running(), key, true);
}

void OnMouse(int button, int state, int, int) {
    MouseInput(Running(), button, state);
}

void OnWindowClosed() {
    EndProcess(0);
}

}  // namespace

void StartPresentation(const TScriptSettings& settings, StringList runSection,
                       const PresentationOptions& options, const std::vector<OutputScreen>& screens,
                       std::function<void()> onScreen, std::string scriptPath,
                       ControlServer::ScriptLoader loader) {
    // Freed only when the start fails: a running presentation ends the process without
    // unwinding.
    const auto presentation = std::make_unique<Presentation>();
    ApplyPresentationOptions(*presentation, options, screens);
    RaiseProcessPriority();
    presentation->ScriptSettings = settings;
    presentation->PresentationScript = std::move(runSection);
    presentation->Scroll.Speed = SpeedOfKey(settings.SpeedKey);
    presentation->onScreen = std::move(onScreen);
    presentation->channel.scriptPath = std::move(scriptPath);
    presentation->channel.loader = std::move(loader);
    RunPresentation(*presentation);
}

void PreparePresentation(Presentation& presentation, const std::function<void()>& layOut) {
    OpenPresentationWindow(presentation);
    try {
        layOut();
    } catch (...) {
        FreeLineTiles(presentation);
        ClosePresentationWindow(presentation.window);
        throw;
    }
}

void RunPresentation(Presentation& presentation) {
    SeparatedScript text = SeparateRunMarkup(presentation.PresentationScript);
    PreparePresentation(presentation, [&] {
        BuildLineTiles(presentation, presentation.ScriptSettings, std::move(text));
    });
    MarkStartupPhase("layout");
    // In game mode the frame loop must put the screen back before the process ends.
    WatchPresentationWindow(presentation.window.kind == WindowKind::kGameMode
                                ? WatchedKeys::kNone
                                : WatchedKeys::kEscape);
    presentation.screenSaver = std::make_unique<ScreenSaverHold>(glXGetCurrentDisplay());
    // Before the runtime file is written: from then on a signal removes it.
    CatchEndSignals(kEndSignalFallback);
    StartPace(presentation);
    if (!presentation.channel.scriptPath.empty()) StartPresentationChannel(presentation);
    StartVoiceIfWanted(presentation);
    presentation.Scroll.LastTick.reset();
    StartFramePacing(presentation.pacing, ScreenRefreshRate(presentation.window.screen.name));
    s_running = &presentation;
    glutDisplayFunc(OnDisplay);
    glutReshapeFunc(OnReshape);
    glutKeyboardFunc(OnKeyboard);
    glutKeyboardUpFunc(OnKeyboardUp);
    glutSpecialFunc(OnSpecialKey);
    glutSpecialUpFunc(OnSpecialKeyUp);
    glutMouseFunc(OnMouse);
    glutIdleFunc(OnIdle);
    glutCloseFunc(OnWindowClosed);
    glutMainLoop();
    EndPresentation(presentation);
}

void DisplayFrame(Presentation& presentation) {
    // Lines are painted as they come near the screen, so a frame can run out of memory. An
    // exception must not unwind through GLUT's C loop: give the screen back and end instead.
    try {
        TakeChannelCommands(presentation);
        const uint64_t now = presentation.clock();
        if (!TickTimers(presentation, now)) {
            KeepPace(presentation, now);
            UpdateScroll(presentation.Scroll, now, presentation.ContentHeight);
            SteerByVoice(presentation, now);
        }
        // A second Start in the editor: the window comes to the front and takes the keyboard,
        // asked for before the frame, so that the first picture shows with the keyboard.
        if (TakeFrontRequest()) BeginTakingKeyboardFocus(presentation.focus);
        TakeKeyboardFocus(presentation.focus, presentation.clock());
        // A driver that paces frames by the swap needs one in every frame.
        if (RenderNextFrame(presentation, !FramesPacedBySwap(presentation.pacing))) {
            glutSwapBuffers();
            MarkStartupPhaseOnce("first-swap");
        }
        AnnounceOnScreen(presentation);
        PublishChannelState(presentation);
    } catch (const std::exception& error) {
        EndPresentationAfterError(presentation, error.what());
    } catch (...) {
        EndPresentationAfterError(presentation, "unknown error");
    }
}

void SetupRenderState(const Presentation& presentation) {
    const TColor back = presentation.ScriptSettings.BackColor;
    glClearColor(float(RedOf(back)) / 255.0f, float(GreenOf(back)) / 255.0f,
                 float(BlueOf(back)) / 255.0f, 0.0f);
    glViewport(0, 0, presentation.window.viewportWidth, presentation.window.viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const OrthoBox box = FlipOrtho(presentation.ScriptSettings.FlipHorizontal,
                                   presentation.ScriptSettings.FlipVertical,
                                   presentation.ScreenWidth, presentation.ScreenHeight);
    glOrtho(box.left, box.right, box.bottom, box.top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The lines are opaque quads that never overlap, drawn one texel to a pixel: no depth
    // test, no blending; the textures' own colours, as they are.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
}

void RenderFrame(Presentation& presentation) {
    SetupRenderState(presentation);
    glClear(GL_COLOR_BUFFER_BIT);
    FrameRecord record = CurrentFrame(presentation);
    if (!presentation.Scroll.Blank) {
        const VisibleLines visible = PrepareLines(presentation);
        DrawLines(presentation, visible);
        DrawOverlays(presentation);
        ReleaseFarLines(presentation, visible);
    }
    presentation.frames.shown = std::move(record);
    ++presentation.frames.framesFull;
}

bool RenderNextFrame(Presentation& presentation, bool mayKeepPicture) {
    FrameHistory& frames = presentation.frames;
    if (FullRedrawForced()) {
        RenderFrame(presentation);
        return true;
    }
    const FrameRecord next = CurrentFrame(presentation);
    // The driver is tested on the window it draws to, once that shows the picture one to one,
    // and only after the first picture: that one is drawn whole anyway, and the renderer's first
    // drawing in a new context is then not paid twice before anything shows.
    const FrameLook& look = next.look;
    const bool oneToOne =
        look.viewportWidth == look.screenWidth && look.viewportHeight == look.screenHeight;
    const bool firstPictureShown = frames.framesFull > 0;
    if (!frames.shiftWorks && oneToOne && firstPictureShown) {
        frames.shiftWorks = DriverMovesFrames(look.viewportWidth, look.viewportHeight,
                                              static_cast<uint32_t>(look.backColor));
        frames.shown.reset();
    }
    const FramePlan plan = PlanFrame(frames.shown, next, frames.shiftWorks.value_or(false));
    if (plan.work == FrameWork::kNothing && mayKeepPicture) {
        // The lines ahead are still provided for, as in any frame.
        if (!next.look.blank) ReleaseFarLines(presentation, PrepareLines(presentation));
        ++frames.framesKept;
        return false;
    }
    if (plan.work != FrameWork::kShift) {
        RenderFrame(presentation);
        return true;
    }
    RenderShiftedFrame(presentation, plan, look);
    frames.shown = next;
    ++frames.framesShifted;
    return true;
}

void RequestFullRedraw(Presentation& presentation) {
    presentation.frames.shown.reset();
}

void KeyboardInput(Presentation& presentation, unsigned char key) {
    if (AidsTakeKey(presentation, key)) return;
    if (const std::optional<Action> action = ActionOfKey(key)) {
        ApplyPresentationAction(presentation, *action);
    }
}

void EndPresentation(Presentation& presentation) {
    // Nothing is left to save, and the X server frees the window and its textures with the
    // process's connection: waiting for the paint worker or a busy X server would only keep
    // the presenter's screen. Game mode alone changed the screen, which must be put back.
    if (presentation.screenSaver) presentation.screenSaver->Release();
    if (presentation.window.kind == WindowKind::kGameMode) {
        ClosePresentationWindow(presentation.window);
    }
    EndProcess(0);
}

void EndPresentationAfterError(Presentation& presentation, const char* message) {
    std::fprintf(stderr, "%s\n",
                 qPrintable(QCoreApplication::translate("Presenter",
                                                        "Lumacue Pro: the presentation stopped: %1")
                                .arg(QString::fromStdString(TerminalSafe(message)))));
    if (presentation.screenSaver) presentation.screenSaver->Release();
    FreeLineTiles(presentation);
    ClosePresentationWindow(presentation.window);
    EndProcess(1);
}
