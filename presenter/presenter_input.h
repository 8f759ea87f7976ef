#pragma once

struct Presentation;

// The special keys and the mouse of the presentation: clickers, pedals and the mouse. Each
// translates GLUT's event and hands it to ApplyControl on the presentation's scroll.

// DetectKeyRepeats()
// Asks the X server to report a held key as repeated presses with one release at the end, for
// the current OpenGL context's connection. True when it does: the presentation then tells a
// repeat from a new press by the keys it knows are down (HeldKeys), whatever the load. Without
// it, GLUT guesses repeats from the timing of releases and presses, which a busy machine upsets.
bool DetectKeyRepeats();

// KeyPressed(), KeyReleased()
// A character key (GLUT's keyboard callbacks, `special` false) or a special key (`special`
// true) went down or up. KeyPressed is true when the press acts: not a repeat of a held key.
bool KeyPressed(Presentation& presentation, int key, bool special);
void KeyReleased(Presentation& presentation, int key, bool special);

// AidsTakeKey()
// Offers a character key to the countdown, which any key but Esc skips, and then to the markers
// (MarkerKeyInput). True when one of them used it up.
bool AidsTakeKey(Presentation& presentation, unsigned char key);

// SpecialInput()
// Arrows, PageUp/PageDown, Home/End and F5, as GLUT's special-key callback names them; with
// Shift, PageUp/PageDown go to the previous/next marker. A key during the countdown skips it.
void SpecialInput(Presentation& presentation, int key);

// MouseInput()
// A pressed left button pauses or resumes; the wheel changes the speed in fine steps. A press
// during the countdown skips it.
void MouseInput(Presentation& presentation, int button, int state);
