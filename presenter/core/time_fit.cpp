/*
 * Fits the scroll to a time: a clamped target speed, an eased step toward it, and the lateness at
 * a given speed.
 */
#include "presenter/core/time_fit.h"

#include <algorithm>
#include <cmath>

#include "presenter/core/reading_pace.h"

double FittedSpeed(double distance, double secondsLeft, int32_t lineHeight, double wordsPerLine) {
    const double fastest = SpeedForWordsPerMinute(kFastestFittedPace, lineHeight, wordsPerLine);
    // Without words the pace limits mean nothing, so only a floor of 1 pixel per second holds.
    if (wordsPerLine <= 0) {
        return secondsLeft > 0 ? std::max(distance / secondsLeft, 1.0) : fastest;
    }
    const double slowest = SpeedForWordsPerMinute(kSlowestFittedPace, lineHeight, wordsPerLine);
    if (secondsLeft <= 0) return fastest;
    return std::clamp(std::max(distance, 0.0) / secondsLeft, slowest, fastest);
}

double EasedSpeed(double current, double wanted, double elapsedMilliseconds) {
    // After 2000 ms the share is 1 - e^-1, about 0.63 of the gap.
    const double share = 1 - std::exp(-std::max(elapsedMilliseconds, 0.0) / kFitEasingMilliseconds);
    return current + (wanted - current) * share;
}

double SecondsBehind(double distance, double speed, double secondsLeft) {
    if (distance <= 0) return 0;
    return distance / std::max(speed, 1.0) - secondsLeft;
}
