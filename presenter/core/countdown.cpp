/*
 * Keeps the milliseconds left as a double, clamped when made and never below zero; Number rounds
 * them up to whole seconds.
 */
#include "presenter/core/countdown.h"

#include <algorithm>
#include <cmath>

Countdown::Countdown(int32_t seconds)
    : m_left(seconds <= 0 ? 0
                          : 1000.0 * std::clamp(seconds, kCountdownShortest, kCountdownLongest)) {}

void Countdown::Advance(double milliseconds) {
    m_left = std::max(m_left - std::clamp(milliseconds, 0.0, kLongestCountedFrame), 0.0);
}

int32_t Countdown::Number() const {
    return int32_t(std::ceil(m_left / 1000.0));
}
