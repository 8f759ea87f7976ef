#pragma once

// GLUT's special-key and mouse callbacks of the presentation: clickers, pedals and the mouse.
// Each translates the event and hands it to ApplyControl on the running presentation's scroll.

// SpecialInput()
// Arrows, PageUp/PageDown, Home/End and F5; the pointer position is not used.
void SpecialInput(int key, int x, int y);

// MouseInput()
// A pressed left button pauses or resumes; the wheel changes the speed in fine steps.
void MouseInput(int button, int state, int x, int y);
