#include "presenter/presenter_input.h"

#include <GL/freeglut.h>

#include "presenter/core/scroll_control.h"
#include "presenter/presentation.h"

static_assert(GlutCode::kF5 == GLUT_KEY_F5 && GlutCode::kLeft == GLUT_KEY_LEFT &&
              GlutCode::kUp == GLUT_KEY_UP && GlutCode::kRight == GLUT_KEY_RIGHT &&
              GlutCode::kDown == GLUT_KEY_DOWN && GlutCode::kPageUp == GLUT_KEY_PAGE_UP &&
              GlutCode::kPageDown == GLUT_KEY_PAGE_DOWN && GlutCode::kHome == GLUT_KEY_HOME &&
              GlutCode::kEnd == GLUT_KEY_END && GlutCode::kLeftButton == GLUT_LEFT_BUTTON);

namespace {

void Apply(Presentation& presentation, std::optional<Control> control) {
    // The layout runs only a little ahead of the scroll; the end must be found first.
    if (control == Control::kToEnd) LayOutAheadFor(presentation, std::chrono::milliseconds(250));
    if (control) {
        ApplyControl(presentation.Scroll, *control, presentation.ContentHeight,
                     presentation.ScreenHeight);
    }
}

}  // namespace

void SpecialInput(Presentation& presentation, int key) {
    Apply(presentation, ControlOfSpecialKey(key));
}

void MouseInput(Presentation& presentation, int button, int state) {
    if (state == GLUT_DOWN) Apply(presentation, ControlOfMouseButton(button));
}
