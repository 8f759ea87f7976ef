#include "presenter/presenter_input.h"

#include <GL/freeglut.h>

#include "presenter/core/scroll_control.h"
#include "presenter/marker_navigation.h"
#include "presenter/presentation.h"
#include "presenter/presentation_channel.h"
#include "presenter/presentation_timers.h"

// X11 headers last: their macros clash with names in other headers.
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

static_assert(GlutCode::kF5 == GLUT_KEY_F5 && GlutCode::kLeft == GLUT_KEY_LEFT &&
              GlutCode::kUp == GLUT_KEY_UP && GlutCode::kRight == GLUT_KEY_RIGHT &&
              GlutCode::kDown == GLUT_KEY_DOWN && GlutCode::kPageUp == GLUT_KEY_PAGE_UP &&
              GlutCode::kPageDown == GLUT_KEY_PAGE_DOWN && GlutCode::kHome == GLUT_KEY_HOME &&
              GlutCode::kEnd == GLUT_KEY_END && GlutCode::kLeftButton == GLUT_LEFT_BUTTON);

namespace {

void Apply(Presentation& presentation, std::optional<Control> control) {
    if (control) ApplyPresentationAction(presentation, ActionOfControl(*control));
}

// The keysym of a character GLUT reports: Latin-1 characters are their own keysyms; control
// characters come from Esc, Backspace, Tab, Enter, Delete or Ctrl with a letter.
KeySym KeysymOfCharacter(unsigned char character) {
    switch (character) {
        case 27:
            return XK_Escape;
        case 8:
            return XK_BackSpace;
        case 9:
            return XK_Tab;
        case 13:
            return XK_Return;
        case 127:
            return XK_Delete;
        default:
            return character < 32 ? KeySym('a' + character - 1) : KeySym(character);
    }
}

// One number per physical key: its X keycode where the keyboard has the character, else one
// above the keycodes. Shift changes the character a key gives ('a' and 'A', '=' and '+'), so the
// press and the release of one key can name different characters. GLUT's special keys name the
// key itself.
int PhysicalKey(int key, bool special) {
    if (special) return 512 + key;
    Display* display = glXGetCurrentDisplay();
    const KeyCode code =
        display != nullptr ? XKeysymToKeycode(display, KeysymOfCharacter((unsigned char)key)) : 0;
    return code != 0 ? int(code) : 256 + key;
}

}  // namespace

bool DetectKeyRepeats() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return false;
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}

bool KeyPressed(Presentation& presentation, int key, bool special) {
    return !presentation.window.repeatsDetectable ||
           presentation.heldKeys.Press(PhysicalKey(key, special));
}

void KeyReleased(Presentation& presentation, int key, bool special) {
    presentation.heldKeys.Release(PhysicalKey(key, special));
}

bool AidsTakeKey(Presentation& presentation, unsigned char key) {
    constexpr unsigned char kEscape = 27;
    if (key == kEscape) return false;
    return SkipCountdown(presentation) || MarkerKeyInput(presentation, key, presentation.clock());
}

void SpecialInput(Presentation& presentation, int key) {
    if (SkipCountdown(presentation)) return;
    if ((glutGetModifiers() & GLUT_ACTIVE_SHIFT) != 0) {
        if (const std::optional<Action> action = ActionOfShiftedSpecialKey(key)) {
            ApplyPresentationAction(presentation, *action);
            return;
        }
    }
    Apply(presentation, ControlOfSpecialKey(key));
}

void MouseInput(Presentation& presentation, int button, int state) {
    if (state != GLUT_DOWN || SkipCountdown(presentation)) return;
    Apply(presentation, ControlOfMouseButton(button));
}
