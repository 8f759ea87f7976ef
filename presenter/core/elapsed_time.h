#pragma once

#include <cstdint>
#include <optional>

// ElapsedTime
// How long a presentation has run since its first frame, counted two ways: all of it, and only
// the time the text moved (pauses, a blank picture and the countdown left out).
class ElapsedTime {
public:
    // One frame at `now` (milliseconds of a steady clock); `moving` says whether the text moved
    // since the previous frame. The first frame starts the clock; a clock going back counts no
    // time.
    void Tick(uint64_t now, bool moving);

    double AllSeconds() const { return m_all / 1000.0; }
    double MovingSeconds() const { return m_moving / 1000.0; }

private:
    std::optional<uint64_t> m_last;
    double m_all = 0;
    double m_moving = 0;
};
