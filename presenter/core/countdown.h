#pragma once

#include <cstdint>

#include "script/presentation_options.h"

// Countdown
// The optional count before the scroll starts: from its length in whole seconds down to 1, the
// number in the centre of the picture, the text holding still until it ends. Any control key skips
// it; Esc still ends the presentation at once.

class Countdown {
public:
    // A count of `seconds` (kept within kCountdownShortest..kCountdownLongest); 0 or less: none.
    explicit Countdown(int32_t seconds = 0);

    // Counts down by the `milliseconds` of one frame, at most kLongestCountedFrame of them: the
    // first frames of a presentation, or any on a loaded machine, may take long, and every
    // number must still show.
    void Advance(double milliseconds);
    static constexpr double kLongestCountedFrame = 250;
    void Skip() { m_left = 0; }

    bool Running() const { return m_left > 0; }
    // The number to show: the whole seconds left, rounded up; 0 once the count is over.
    //   3 s, after 0 ms -> 3, after 999 ms -> 3, after 1000 ms -> 2, after 2999 ms -> 1
    int32_t Number() const;

private:
    double m_left = 0;  // milliseconds
};
