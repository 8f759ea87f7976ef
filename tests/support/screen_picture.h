#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The whole X screen (1920 x 1080) as a test reads it back, 8-bit RGB, top row first.
struct ScreenPicture {
    std::vector<uint8_t> rgb;
    // When the screenshot was asked for and when it had been taken: the picture is from
    // somewhere between the two.
    std::chrono::steady_clock::time_point begun;
    std::chrono::steady_clock::time_point taken;

    bool Read() const { return !rgb.empty(); }
    // How many pixels of each row differ from `background` (0xRRGGBB), counted over the
    // columns left of `right`.
    std::vector<int> InkPerRow(uint32_t background, int right = kScreenWidth) const;
    bool HasInk(uint32_t background) const;
    bool SamePixels(const ScreenPicture& other) const { return rgb == other.rgb; }

    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;
};

// Takes a screenshot of the root window with ImageMagick's import, through a file in `folder`.
// An empty picture when it could not be read.
ScreenPicture TakeScreenPicture(const std::string& folder);

// RowShiftBetween()
// How far rows moved up from `before` to `after` (negative: down), given a measure per row such
// as its ink: the shift of at most 1000 rows that lines the two up best over at least 300 rows.
int RowShiftBetween(const std::vector<int>& before, const std::vector<int>& after);

// How far the picture moved up from `before` to `after`, by the ink of the rows left of `right`.
int UpwardShift(const ScreenPicture& before, const ScreenPicture& after, uint32_t background,
                int right = ScreenPicture::kScreenWidth);
