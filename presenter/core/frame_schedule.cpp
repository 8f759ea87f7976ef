/*
 * Gives each frame's due time: half a period ahead while swaps seem to pace the frames, otherwise
 * a steady cadence one period apart.
 */
#include "presenter/core/frame_schedule.h"

int64_t FramePeriodNanoseconds(double refreshRate) {
    if (!(refreshRate >= 20.0 && refreshRate <= 1000.0)) refreshRate = 60.0;
    return static_cast<int64_t>(1e9 / refreshRate);
}

FrameSchedule::FrameSchedule(int64_t period, bool pacedBySwap)
    : m_period(period > 0 ? period : FramePeriodNanoseconds(0)), m_pacedBySwap(pacedBySwap) {}

int64_t FrameSchedule::FrameBegun(int64_t now) {
    if (m_pacedBySwap) {
        if (m_framesSeen == 0) m_firstFrame = now;
        if (++m_framesSeen == kFramesWatched) {
            // A swap that waits for the display keeps the frames about a period apart.
            const int64_t intervals = kFramesWatched - 1;
            // Frames averaging under three quarters of a period apart mean the swap does not wait,
            // so timing takes over for good.
            if (now - m_firstFrame < intervals * m_period * 3 / 4) m_pacedBySwap = false;
        }
        if (m_pacedBySwap) return now + m_period / 2;
    }
    int64_t due = m_due ? *m_due + m_period : now + m_period;
    // After a late frame, the next is due one period from now, with no rush to catch up.
    if (due <= now) due = now + m_period;
    m_due = due;
    return due;
}
