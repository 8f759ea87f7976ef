#pragma once

// IdentifyPresentationWindow()
// Tells the desktop whose window the presentation is, as the editor's windows do: the same
// WM_CLASS (so docks and Alt+Tab group it under the program's menu entry, whose StartupWMClass
// names it), the process id (_NET_WM_PID with WM_CLIENT_MACHINE) and the program's icon
// (_NET_WM_ICON). GLUT sets none of these as the desktop expects. Needs the presentation's GLX
// context to be current, and a QGuiApplication for the names and the icon.
void IdentifyPresentationWindow();

// QuietGlutWarnings()
// GLUT reports on standard error that it "failed to change screen settings" whenever the
// screen's mode cannot be switched for the full-screen picture, which is the normal case on most
// desktops: the presentation then covers the screen with a window, as intended. That note is
// dropped; every other warning of GLUT's still reaches standard error.
void QuietGlutWarnings();
