#pragma once

struct Presentation;

// The special keys and the mouse of the presentation: clickers, pedals and the mouse. Each
// translates GLUT's event and hands it to ApplyControl on the presentation's scroll.

// SpecialInput()
// Arrows, PageUp/PageDown, Home/End and F5, as GLUT's special-key callback names them.
void SpecialInput(Presentation& presentation, int key);

// MouseInput()
// A pressed left button pauses or resumes; the wheel changes the speed in fine steps.
void MouseInput(Presentation& presentation, int button, int state);
