#include "presenter/core/reading_pace.h"

#include <algorithm>

#include "presenter/core/scroll_control.h"

double WordsPerMinute(double pixelsPerSecond, int32_t lineHeight, double wordsPerLine) {
    return pixelsPerSecond / std::max(lineHeight, 1) * wordsPerLine * 60;
}

double SpeedForWordsPerMinute(double wordsPerMinute, int32_t lineHeight, double wordsPerLine) {
    const double speed = wordsPerLine > 0
                             ? wordsPerMinute / 60 / wordsPerLine * std::max(lineHeight, 1)
                             : kSlowestSpeed;
    return std::clamp(speed, kSlowestSpeed, kFastestSpeed);
}

int64_t EstimatedLineCount(int64_t laidOutLines, int64_t laidOutBytes, int64_t totalBytes) {
    if (laidOutBytes <= 0 || laidOutBytes >= totalBytes) return laidOutLines;
    return int64_t(double(laidOutLines) * double(totalBytes) / double(laidOutBytes) + 0.5);
}
