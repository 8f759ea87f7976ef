#pragma once

#include <memory>

// Holding the screen saver and display power saving off while a presentation runs.
//
// A presentation driven by voice following, the phone page or the operator bar may run for
// many minutes without a key or mouse movement on its machine, and the X server's idle timer
// would blank the screen under the text. Two holds cover the desktops there are: the X screen
// saver extension's suspension (which also stops the server's display power saving) and, where
// a session bus offers it, the desktop's org.freedesktop.ScreenSaver inhibition.
//
// Both holds belong to this process's connections: the X server drops a suspension with the
// connection of the client that asked for it, and the desktop's service drops an inhibition when
// its caller leaves the bus. So the hold ends with the presentation however that ends: Esc, a
// closed window, a signal or a crash.

typedef struct _XDisplay Display;

// The session bus's inhibition, while it is asked for and held.
struct ScreenSaverBusInhibition;

// ScreenSaverHold
// Holds the screen saver off from construction until Release() or destruction. The session bus
// is asked without waiting for its answer: a slow or absent bus never holds up the presentation.
class ScreenSaverHold {
public:
    // `display`: the presentation's connection to the X server, which must outlive the hold;
    // nullptr holds nothing there.
    explicit ScreenSaverHold(Display* display);
    ~ScreenSaverHold();
    ScreenSaverHold(const ScreenSaverHold&) = delete;
    ScreenSaverHold& operator=(const ScreenSaverHold&) = delete;

    // Lets the screen saver start again; a second call does nothing.
    void Release();
    // Whether the X server's saver is suspended by this hold.
    bool SuspendedOnServer() const { return m_suspended; }

private:
    Display* m_display = nullptr;
    bool m_suspended = false;
    std::shared_ptr<ScreenSaverBusInhibition> m_bus;
};
