/*
 * Converts scroll speeds in pixels per second to and from words per minute, steps a pace by about
 * 5%, and estimates how many screen lines a partly laid-out script will make from the share of
 * bytes laid out. The speed limits come from scroll_control.
 */
#include "presenter/core/reading_pace.h"

#include <algorithm>
#include <cmath>

#include "presenter/core/scroll_control.h"

double WordsPerMinute(double pixelsPerSecond, int32_t lineHeight, double wordsPerLine) {
    // Pixels per second divided by line height is lines per second; times words per line and 60
    // gives words per minute. A line height below 1 counts as 1.
    return pixelsPerSecond / std::max(lineHeight, 1) * wordsPerLine * 60;
}

double SpeedForWordsPerMinute(double wordsPerMinute, int32_t lineHeight, double wordsPerLine) {
    const double speed = wordsPerLine > 0
                             ? wordsPerMinute / 60 / wordsPerLine * std::max(lineHeight, 1)
                             : kSlowestSpeed;
    return std::clamp(speed, kSlowestSpeed, kFastestSpeed);
}

namespace {

constexpr double kPaceStep = 1.05;

}  // namespace

double FasterPace(double wordsPerMinute) {
    // The +1 floor keeps small paces moving: 3 × 1.05 rounds back to 3, so the result is 4.
    const double faster = std::max(wordsPerMinute + 1, std::round(wordsPerMinute * kPaceStep));
    return std::clamp(faster, kSlowestWordsPerMinute, kFastestWordsPerMinute);
}

double SlowerPace(double wordsPerMinute) {
    const double slower = std::min(wordsPerMinute - 1, std::round(wordsPerMinute / kPaceStep));
    return std::clamp(slower, kSlowestWordsPerMinute, kFastestWordsPerMinute);
}

int64_t EstimatedLineCount(int64_t laidOutLines, int64_t laidOutBytes, int64_t totalBytes) {
    // With nothing laid out the line count cannot be scaled, and once everything is laid out it is
    // exact, so both return it unchanged; the + 0.5 rounds to the nearest line.
    if (laidOutBytes <= 0 || laidOutBytes >= totalBytes) return laidOutLines;
    return int64_t(double(laidOutLines) * double(totalBytes) / double(laidOutBytes) + 0.5);
}
