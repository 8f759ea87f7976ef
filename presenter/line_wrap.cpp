#include "presenter/line_wrap.h"

#include <algorithm>

namespace {

std::vector<int64_t> PrefixWidths(std::span<const WrapChar> chars) {
    std::vector<int64_t> widths(chars.size() + 1, 0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        widths[i + 1] = widths[i] + std::max<int32_t>(chars[i].advance, 0);
    }
    return widths;
}

// The largest end such that characters [begin, end) fit; `begin` when not even one fits.
std::size_t LastFittingEnd(const std::vector<int64_t>& widths, std::size_t begin,
                           int64_t availableWidth) {
    if (availableWidth < 0) return begin;
    const auto limit = widths[begin] + availableWidth;
    const auto after = std::upper_bound(widths.begin() + begin, widths.end(), limit);
    return static_cast<std::size_t>(after - widths.begin()) - 1;
}

// Giving up trailing spaces and then the trailing word until the rest fits ends at the start of
// a word that follows a space: the last such start within the fitting part. 0 when none.
std::size_t LastWordBreak(std::span<const WrapChar> chars, std::size_t begin,
                          std::size_t fittingEnd) {
    for (std::size_t end = fittingEnd; end > begin; --end) {
        if (chars[end - 1].isSpace && !chars[end].isSpace) return end;
    }
    return 0;
}

}  // namespace

std::vector<WrapPiece> WrapLine(std::span<const WrapChar> chars, int64_t availableWidth) {
    const std::vector<int64_t> widths = PrefixWidths(chars);
    std::vector<WrapPiece> pieces;
    std::size_t begin = 0;
    while (begin < chars.size()) {
        const std::size_t fittingEnd = LastFittingEnd(widths, begin, availableWidth);
        std::size_t end = chars.size();
        if (fittingEnd < chars.size()) {
            end = LastWordBreak(chars, begin, fittingEnd);
            if (end == 0) end = std::max(fittingEnd, begin + 1);
        }
        pieces.push_back({begin, end});
        begin = end;
    }
    return pieces;
}
