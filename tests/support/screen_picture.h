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
    // How many pixels of each row differ from `background` (0xRRGGBB).
    std::vector<int> InkPerRow(uint32_t background) const;
    bool HasInk(uint32_t background) const;
    bool SamePixels(const ScreenPicture& other) const { return rgb == other.rgb; }
};

// Takes a screenshot of the root window with ImageMagick's import, through a file in `folder`.
// An empty picture when it could not be read.
ScreenPicture TakeScreenPicture(const std::string& folder);

// How far the picture moved up from `before` to `after` (negative: down), found as the shift
// of at most 1000 rows that best lines up the rows' ink.
int UpwardShift(const ScreenPicture& before, const ScreenPicture& after, uint32_t background);
