#include "presenter/core/reading_pace.h"

#include <algorithm>

#include "presenter/core/scroll_control.h"

int64_t WordsIn(std::string_view text) {
    int64_t words = 0;
    bool inWord = false;
    for (const char character : text) {
        const bool blank = character == ' ' || character == '\t';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

std::optional<double> WordsPerScreenLine(const ScriptLayout& layout) {
    if (layout.screenLines.empty()) return std::nullopt;
    int64_t words = 0;
    for (const ScreenLine& line : layout.screenLines) {
        const std::string_view text = layout.lines[line.sourceLine];
        words += WordsIn(text.substr(line.begin, line.end - line.begin));
    }
    return double(words) / double(layout.screenLines.size());
}

double WordsPerMinute(double pixelsPerSecond, int32_t lineHeight, double wordsPerLine) {
    return pixelsPerSecond / std::max(lineHeight, 1) * wordsPerLine * 60;
}

double SpeedForWordsPerMinute(double wordsPerMinute, int32_t lineHeight, double wordsPerLine) {
    const double speed = wordsPerLine > 0
                             ? wordsPerMinute / 60 / wordsPerLine * std::max(lineHeight, 1)
                             : kSlowestSpeed;
    return std::clamp(speed, kSlowestSpeed, kFastestSpeed);
}

double EndPosition(int64_t lineCount, int32_t lineHeight, int32_t screenHeight,
                   int32_t readingLine) {
    return double(int64_t(screenHeight) - readingLine + lineCount * std::max(lineHeight, 1));
}

std::optional<double> RemainingSeconds(double position, double endPosition, double speed) {
    if (!(speed >= kSlowestSpeed)) return std::nullopt;
    return std::max(endPosition - position, 0.0) / speed;
}

int64_t EstimatedLineCount(int64_t laidOutLines, int64_t laidOutBytes, int64_t totalBytes) {
    if (laidOutBytes <= 0 || laidOutBytes >= totalBytes) return laidOutLines;
    return int64_t(double(laidOutLines) * double(totalBytes) / double(laidOutBytes) + 0.5);
}

std::optional<double> SpeedToEndIn(double distance, double seconds) {
    if (!(seconds > 0)) return std::nullopt;
    return std::clamp(distance / seconds, kSlowestSpeed, kFastestSpeed);
}
