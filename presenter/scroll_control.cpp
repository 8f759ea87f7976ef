/*
 * Keeps a scroll position moving at a chosen speed and direction. HandleKey turns keystrokes into
 * changes of speed, direction or pause, and UpdateScroll, called each frame with a millisecond
 * tick, moves the position by the time since its previous call.
 */
#include "presenter/scroll_control.h"

#include <algorithm>

double SpeedOfKey(char key) {
    if (key < '0' || key > '9') return SpeedTable[5];
    return SpeedTable[static_cast<std::size_t>(key - '0')];
}

void UpdateScroll(ScrollState& state, uint64_t now, int64_t contentHeight) {
    const uint64_t last = state.LastTick.value_or(now);
    const uint64_t elapsed = now > last ? now - last : 0;
    state.LastTick = now;
    if (state.Paused) return;

    // At 40 ms since the last tick, Speed 750 and Direction -1, this gives 40 * 750 * -1 / 1000 =
    // -30 pixels.
    const double moved = double(elapsed) * state.Speed * state.Direction / 1000.0;
    // A negative contentHeight clamps as 0, so the upper bound never falls below the lower one,
    // which std::clamp requires.
    state.ScrollPosition =
        std::clamp(state.ScrollPosition + moved, 0.0, double(std::max<int64_t>(contentHeight, 0)));
}

KeyOutcome HandleKey(ScrollState& state, unsigned char key) {
    constexpr unsigned char kEscape = 27;
    switch (key) {
        case kEscape:
            return KeyOutcome::kEnd;
        case ' ':
            state.Paused = !state.Paused;
            break;
        case 'U':
        case 'u':
            state.Direction = +1;
            break;
        case 'D':
        case 'd':
            state.Direction = -1;
            break;
        default:
            if (key >= '0' && key <= '9') state.Speed = SpeedOfKey(static_cast<char>(key));
            break;
    }
    return KeyOutcome::kGoOn;
}
