/*
 * Paces frames either by the driver's swap, set to wait one vertical blank, or by a timer at the
 * screen's refresh period. StartFramePacing picks the mode from the current GLX context and gives
 * the period and mode to a FrameSchedule. FrameDue, called again and again from the idle callback,
 * compares the steady clock with the stored due time. When that time is reached it asks the
 * schedule for the next one; otherwise it sleeps on the X connection so that an arriving event
 * ends the sleep early.
 */
#include "presenter/frame_pacing.h"

#include <QGuiApplication>
#include <QScreen>

#include <poll.h>
#include <time.h>

#include <chrono>
#include <optional>

#include "presenter/core/extension_list.h"
#include "presenter/core/frame_schedule.h"

// X11 and GLX headers last: their macros clash with names in other headers.
#include <GL/glx.h>

namespace {

// Steady clock, so due times never jump when the wall clock is set.
int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <class Function>
Function ProcAddress(const char* name) {
    // glXGetProcAddress may return a non-null pointer even for a function the driver lacks, so the
    // callers below check the extension string before asking for the function.
    return reinterpret_cast<Function>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

// Asks for one vertical blank per swap through whichever extension the driver offers.
bool SetSwapIntervalOne(Display* display, GLXDrawable drawable) {
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    // The EXT form acts on the drawable and returns nothing, so success is assumed once the
    // function exists; the MESA and SGI forms below report failure with a non-zero result.
    if (ListsExtension(extensions, "GLX_EXT_swap_control")) {
        using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
        if (auto set = ProcAddress<SwapIntervalExt>("glXSwapIntervalEXT")) {
            set(display, drawable, 1);
            return true;
        }
    }
    if (ListsExtension(extensions, "GLX_MESA_swap_control")) {
        using SwapIntervalMesa = int (*)(unsigned int);
        if (auto set = ProcAddress<SwapIntervalMesa>("glXSwapIntervalMESA")) return set(1) == 0;
    }
    if (ListsExtension(extensions, "GLX_SGI_swap_control")) {
        using SwapIntervalSgi = int (*)(int);
        if (auto set = ProcAddress<SwapIntervalSgi>("glXSwapIntervalSGI")) return set(1) == 0;
    }
    return false;
}

// Sleeps until `due` or until the X connection has something to read.
void SleepUntil(Display* display, int64_t due) {
    const int64_t wait = due - NowNanoseconds();
    if (wait <= 0) return;
    // The wait is split into whole seconds and the remaining nanoseconds, e.g. 1'250'000'000 gives
    // {1, 250'000'000}.
    timespec timeout{static_cast<time_t>(wait / 1'000'000'000),
                     static_cast<long>(wait % 1'000'000'000)};
    if (display == nullptr) {
        nanosleep(&timeout, nullptr);
        return;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Ends on readable input or on the timeout; the result is ignored because FrameDue checks the
    // clock and XPending again on its next call either way.
    ppoll(&connection, 1, &timeout, nullptr);
}

}  // namespace

void StartFramePacing(FramePacing& pacing, double refreshRate) {
    // Resetting first drops any earlier schedule, display and due time.
    pacing = {};
    pacing.display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a current display or drawable, or without swap control, the schedule times the
    // frames itself.
    const bool bySwap =
        pacing.display != nullptr && drawable != 0 && SetSwapIntervalOne(pacing.display, drawable);
    pacing.schedule.emplace(FramePeriodNanoseconds(refreshRate), bySwap);
    pacing.due = NowNanoseconds();
}

double ScreenRefreshRate(const std::string& screenName) {
    const QString name = QString::fromStdString(screenName);
    for (const QScreen* screen : QGuiApplication::screens()) {
        // An empty name matches no screen, so it falls through to the primary screen.
        if (!name.isEmpty() && screen->name() == name) return screen->refreshRate();
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary != nullptr ? primary->refreshRate() : 0.0;
}

bool FrameDue(FramePacing& pacing) {
    if (!pacing.schedule) StartFramePacing(pacing, ScreenRefreshRate({}));
    const int64_t now = NowNanoseconds();
    if (now >= pacing.due) {
        // The schedule gives the next due time, reckoned from the moment this frame began.
        pacing.due = pacing.schedule->FrameBegun(now);
        return true;
    }
    // GLUT handles what arrived before the frame; keys then act in this very frame.
    if (pacing.display != nullptr && XPending(pacing.display) > 0) return false;
    SleepUntil(pacing.display, pacing.due);
    return false;
}

bool FramesPacedBySwap(const FramePacing& pacing) {
    return pacing.schedule && pacing.schedule->PacedBySwap();
}
