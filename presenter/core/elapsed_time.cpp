/*
 * Adds each frame's gap to the total, and to the moving time when the text moved.
 */
#include "presenter/core/elapsed_time.h"

void ElapsedTime::Tick(uint64_t now, bool moving) {
    const uint64_t last = m_last.value_or(now);
    const double elapsed = now > last ? double(now - last) : 0.0;
    m_last = now;
    m_all += elapsed;
    if (moving) m_moving += elapsed;
}
