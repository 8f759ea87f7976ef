#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Where the keyboard focus can be with no window of a program holding it.
enum class NoWindow {
    kNone,         // keys are thrown away
    kPointerRoot,  // keys go to whichever window is under the pointer
    kRootWindow,   // the same, through the root window
};

// LeaveKeyboardOnNoWindow()
// Sets the X keyboard focus of the display named by DISPLAY to `where`, as a program that
// gives up the focus or a window that goes away may leave it. False when the display cannot
// be reached.
bool LeaveKeyboardOnNoWindow(NoWindow where);

// HoldsKeyboardFocus()
// Whether the X window `window` (its decimal id, as xdotool prints it) holds the keyboard focus.
bool HoldsKeyboardFocus(const std::string& window);

// FocusWatch
// Records, from a connection of its own to the X server named by DISPLAY, every moment a window
// loses the keyboard focus while it is mapped: from the first time it holds the focus until it
// is unmapped or destroyed (the end of its program). For tests that a key sent to the window at
// any time in between reaches it.
//   FocusWatch watch(id);  ...  watch.WaitForEnd(30s);  EXPECT_TRUE(watch.Losses().empty());
class FocusWatch {
public:
    // Starts watching the X window `window` (its decimal id, as xdotool prints it). When the
    // window already holds the focus, that counts as its first.
    explicit FocusWatch(const std::string& window);
    ~FocusWatch();
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;

    // Whether the watch could reach the display and the window.
    bool Started() const { return m_started; }
    // Whether the window has held the focus since the watch started.
    bool HeldFocus() const { return m_held; }
    // Whether the window has been unmapped or destroyed.
    bool Ended() const { return m_ended; }
    // Waits until Ended() or `patience` passed; returns Ended().
    bool WaitForEnd(std::chrono::milliseconds patience) const;
    // Each time the focus left the window after it first held it and before its end: where
    // the focus went ("no window", "the root window", "another window", "a keyboard grab").
    std::vector<std::string> Losses() const;

private:
    void Watch();

    void* m_display = nullptr;  // Xlib's Display, whose header would bring its macros along
    unsigned long m_window = 0;
    int m_wakeUp[2] = {-1, -1};  // written to when the watch must stop
    bool m_started = false;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_ended{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_losses;
    std::thread m_thread;
};
