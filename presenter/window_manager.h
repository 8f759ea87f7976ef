#pragma once

// WindowManagerTakesFullScreen()
// Whether a window manager runs that makes a window full screen on request
// (_NET_WM_STATE_FULLSCREEN), which covers the monitor the window is on. Without one, GLUT's
// full-screen request stretches the window over the whole X screen from 0,0 instead. Needs a
// current GLX context.
bool WindowManagerTakesFullScreen();

// MoveCurrentWindow()
// Puts the current GLUT window's top-left corner at (x, y) of the virtual desktop. GLUT ignores
// negative positions, and screens left of or above the primary one have them. Needs a current
// GLX context.
void MoveCurrentWindow(int x, int y);
