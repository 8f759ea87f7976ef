#include "presenter/core/line_wrap.h"

#include <algorithm>

namespace {

// The largest end such that units [0, end) fit; 0 when not even one fits.
std::size_t LastFittingEnd(std::span<const WrapChar> chars, int64_t availableWidth) {
    if (availableWidth < 0) return 0;
    int64_t width = 0;
    for (std::size_t end = 0; end < chars.size(); ++end) {
        width += std::max<int32_t>(chars[end].advance, 0);
        if (width > availableWidth) return end;
    }
    return chars.size();
}

// Giving up trailing spaces and then the trailing word until the rest fits ends at the start of
// a word that follows a space: the last such start within the fitting part. 0 when none.
std::size_t LastWordBreak(std::span<const WrapChar> chars, std::size_t fittingEnd) {
    for (std::size_t end = fittingEnd; end > 0; --end) {
        if (chars[end - 1].isSpace && !chars[end].isSpace) return end;
    }
    return 0;
}

}  // namespace

std::size_t FirstPieceEnd(std::span<const WrapChar> chars, int64_t availableWidth) {
    const std::size_t fittingEnd = LastFittingEnd(chars, availableWidth);
    if (fittingEnd == chars.size()) return fittingEnd;
    const std::size_t wordBreak = LastWordBreak(chars, fittingEnd);
    return wordBreak != 0 ? wordBreak : std::max<std::size_t>(fittingEnd, 1);
}

std::vector<WrapPiece> WrapLine(std::span<const WrapChar> chars, int64_t availableWidth) {
    std::vector<WrapPiece> pieces;
    for (std::size_t begin = 0; begin < chars.size();) {
        const std::size_t end = begin + FirstPieceEnd(chars.subspan(begin), availableWidth);
        pieces.push_back({begin, end});
        begin = end;
    }
    return pieces;
}
