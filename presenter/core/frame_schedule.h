#pragma once

#include <cstdint>
#include <optional>

// FramePeriodNanoseconds()
// The time between two frames on a display refreshed `refreshRate` times a second. A rate that
// is unknown or implausible (not within 20..1000 Hz) counts as 60 Hz.
//   FramePeriodNanoseconds(60) == 16'666'666, FramePeriodNanoseconds(0) == 16'666'666,
//   FramePeriodNanoseconds(144) == 6'944'444
int64_t FramePeriodNanoseconds(double refreshRate);

// FrameSchedule
// When the presentation draws its next frame. Frames are never drawn back to back as fast as
// the machine allows, which would keep a core busy and make the intervals uneven:
// - Paced by the swap: the driver's buffer swap waits for the display's vertical blank, so a
//   frame may begin as soon as the previous one is on screen. As a guard against a driver
//   that accepts the swap interval but does not wait, frames are at least half a period
//   apart, and if the first frames still come much faster than the display refreshes, the
//   schedule changes to timed frames.
// - Timed: frames are due one period apart, each after the previous due time, so the beat stays
//   even whatever the wake-up latency. A frame that begins a whole period or more late starts
//   the beat afresh from its own time instead of drawing a burst of frames to catch up.
// Times are nanoseconds of a monotonic clock.
class FrameSchedule {
public:
    FrameSchedule(int64_t period, bool pacedBySwap);

    // A frame begins at `now`; returns the time the next frame is due.
    int64_t FrameBegun(int64_t now);

    bool PacedBySwap() const { return m_pacedBySwap; }
    int64_t Period() const { return m_period; }

    // How many frames are watched before a swap that does not wait is noticed.
    static constexpr int kFramesWatched = 60;

private:
    int64_t m_period;
    bool m_pacedBySwap;
    std::optional<int64_t> m_due;
    int64_t m_firstFrame = 0;
    int m_framesSeen = 0;
};
