#include "presenter/presentation_window.h"

#include "platform/desktop.h"
#include "presenter/window_focus.h"
#include "presenter/window_manager.h"

#include <GL/freeglut.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

enum class WindowKind { kNone, kGameMode, kFullScreenWindow };

WindowKind s_window = WindowKind::kNone;
int s_windowId = 0;
bool s_glutStarted = false;
OutputScreen s_screen;

}  // namespace

void InitGlut() {
    if (s_glutStarted) return;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        throw std::runtime_error("The presentation needs an X display, and DISPLAY is not set.");
    }
    static std::string executable = OwnExecutablePath();
    static char* arguments[] = {executable.data(), nullptr};
    int argumentCount = 1;
    glutInit(&argumentCount, arguments);
    s_glutStarted = true;
}

void OpenPresentationWindow(int32_t width, int32_t height) {
    InitGlut();
    // No depth buffer: the lines' quads never overlap, so a depth test would change no pixel
    // and only cost fill time.
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    // Closing the window from outside ends the presentation through our close callback
    // rather than through exit(), which would run the application's static teardown.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);

    const std::string mode = std::to_string(width) + "x" + std::to_string(height) + ":32";
    glutGameModeString(mode.c_str());
    // Game mode switches the primary screen only; another screen gets a window over its area.
    if (s_screen.primary && glutEnterGameMode() != 0 &&
        glutGameModeGet(GLUT_GAME_MODE_ACTIVE) != 0) {
        s_window = WindowKind::kGameMode;
    } else {
        glutInitWindowPosition(s_screen.x, s_screen.y);
        glutInitWindowSize(width, height);
        s_windowId = glutCreateWindow("Lumacue Pro Presentation");
        if (!s_screen.primary) MoveCurrentWindow(s_screen.x, s_screen.y);
        if (s_screen.primary || WindowManagerTakesFullScreen()) glutFullScreen();
        s_window = WindowKind::kFullScreenWindow;
    }
    glutSetCursor(GLUT_CURSOR_NONE);
    // A held key acts once: a clicker or pedal held a little long, or a press delayed on a busy
    // machine, must not toggle the pause back and forth through the keyboard's auto-repeat.
    glutIgnoreKeyRepeat(1);
    glViewport(0, 0, width, height);
    BeginTakingKeyboardFocus();
}

void UseOutputScreen(const OutputScreen& screen) {
    s_screen = screen;
}

const OutputScreen& PresentationScreen() {
    return s_screen;
}

void ClosePresentationWindow() {
    if (s_window == WindowKind::kGameMode) glutLeaveGameMode();
    if (s_window == WindowKind::kFullScreenWindow) glutDestroyWindow(s_windowId);
    s_window = WindowKind::kNone;
    s_windowId = 0;
}

void ReshapeWindow(int width, int height) {
    glViewport(0, 0, width, height == 0 ? 1 : height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
