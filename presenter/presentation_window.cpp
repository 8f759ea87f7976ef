#include "presenter/presentation_window.h"

#include <QCoreApplication>

#include "platform/desktop.h"
#include "platform/startup_phases.h"
#include "presenter/presentation.h"
#include "presenter/presenter_input.h"
#include "presenter/window_focus.h"
#include "presenter/window_identity.h"
#include "presenter/window_manager.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <future>
#include <stdexcept>
#include <string>

namespace {

// GLUT can be started only once in a process, whichever presentation started it.
struct GlutStart {
    bool started = false;
    std::future<void> inBackground;  // a start on another thread, until InitGlut() takes it
};

GlutStart& Glut() {
    static GlutStart start;
    return start;
}

// `executable` comes from the thread that asks: Qt's application object is not to be read
// from another one.
void StartGlut(const std::string& executable) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        throw std::runtime_error(
            QCoreApplication::translate(
                "Presenter", "The presentation needs an X display, and DISPLAY is not set.")
                .toStdString());
    }
    static std::string program;
    program = executable;
    static char* arguments[] = {program.data(), nullptr};
    int argumentCount = 1;
    glutInit(&argumentCount, arguments);
    QuietGlutWarnings();
    Glut().started = true;
}

}  // namespace

void InitGlut() {
    // A failed start in the background is reported here, and the next call tries again.
    if (Glut().inBackground.valid()) Glut().inBackground.get();
    if (!Glut().started) StartGlut(OwnExecutablePath());
}

void StartGlutInBackground() {
    if (Glut().started || Glut().inBackground.valid()) return;
    Glut().inBackground = std::async(std::launch::async, StartGlut, OwnExecutablePath());
}

void OpenPresentationWindow(Presentation& presentation) {
    InitGlut();
    PresentationWindow& window = presentation.window;
    const OutputScreen& screen = window.screen;
    const int32_t width = presentation.ScreenWidth;
    const int32_t height = presentation.ScreenHeight;
    // No depth buffer: the lines' quads never overlap, so a depth test would change no pixel
    // and only cost fill time.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    // Closing the window from outside ends the presentation through our close callback
    // rather than through exit(), which would run the application's static teardown.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);

    const std::string mode = std::to_string(width) + "x" + std::to_string(height) + ":32";
    glutGameModeString(mode.c_str());
    // Game mode switches the primary screen only; another screen gets a window over its area.
    if (screen.primary && glutEnterGameMode() != 0 && glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0) {
        window.kind = WindowKind::kGameMode;
    } else {
        glutInitWindowPosition(screen.x, screen.y);
        glutInitWindowSize(width, height);
        window.id = glutCreateWindow("Lumacue Pro Presentation");
        if (!screen.primary) MoveCurrentWindow(screen.x, screen.y);
        if (screen.primary || WindowManagerTakesFullScreen()) glutFullScreen();
        window.kind = WindowKind::kFullScreenWindow;
    }
    IdentifyPresentationWindow();
    glutSetCursor(GLUT_CURSOR_NONE);
    // A held key acts once: a clicker or pedal held a little long, or a press delayed on a busy
    // machine, must not toggle the pause back and forth through the keyboard's auto-repeat.
    // GLUT's own filter is the fallback where the server cannot mark the repeats.
    window.repeatsDetectable = DetectKeyRepeats();
    glutIgnoreKeyRepeat(window.repeatsDetectable ? 0 : 1);
    window.viewportWidth = width;
    window.viewportHeight = height;
    BeginTakingKeyboardFocus(presentation.focus);
    MarkStartupPhase("gl-context");
}

void ClosePresentationWindow(PresentationWindow& window) {
    if (window.kind == WindowKind::kGameMode) glutLeaveGameMode();
    if (window.kind == WindowKind::kFullScreenWindow) glutDestroyWindow(window.id);
    window.kind = WindowKind::kNone;
    window.id = 0;
}

void ReshapeWindow(PresentationWindow& window, int width, int height) {
    window.viewportWidth = width;
    window.viewportHeight = height == 0 ? 1 : height;
}
