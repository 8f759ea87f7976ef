#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Scroll speed in pixels per second for the keys '0' to '9'. '0' creeps rather than stops.
inline constexpr std::array<double, 10> SpeedTable = {1,   50,  150,  350,  550,
                                                      750, 950, 1150, 1350, 1550};

// SpeedOfKey()
// The SpeedTable entry of a digit; any other character gives the speed of '5'.
//   SpeedOfKey('0') == 1, SpeedOfKey('9') == 1550, SpeedOfKey('x') == 750
double SpeedOfKey(char key);

// How far the script has scrolled and how it moves on.
struct ScrollState {
    double ScrollPosition = 0;         // pixels, within 0..ContentHeight
    std::optional<uint64_t> LastTick;  // monotonic milliseconds of the previous frame
    double Speed = SpeedOfKey('5');    // pixels per second
    int32_t Direction = +1;            // +1 the text moves on, -1 it moves back
    bool Paused = false;
};

// UpdateScroll()
// Moves the position by the time since the previous frame. The first frame counts no time,
// however long the layout took; paused frames still take the tick so a pause adds no time on
// resuming. The position holds at 0 and at contentHeight; the direction never flips by itself.
// Ticks are 64-bit milliseconds of a monotonic clock; one that goes backwards counts as no time.
void UpdateScroll(ScrollState& state, uint64_t now, int64_t contentHeight);

enum class KeyOutcome { kGoOn, kEnd };

// HandleKey()
// Acts on one character code from the keyboard:
//   Esc ends the presentation (kEnd)         Space pauses or resumes
//   '0'..'9' set the speed, nothing else     'U'/'u' move on, 'D'/'d' move back
// Every other code does nothing.
KeyOutcome HandleKey(ScrollState& state, unsigned char key);
