#include "tests/support/screen_picture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/support/child_process.h"

namespace {

constexpr int kWidth = ScreenPicture::kScreenWidth;
constexpr int kHeight = ScreenPicture::kScreenHeight;

}  // namespace

std::vector<int> ScreenPicture::InkPerRow(uint32_t background, int right) const {
    const uint8_t red = (background >> 16) & 0xFF, green = (background >> 8) & 0xFF,
                  blue = background & 0xFF;
    std::vector<int> ink(kHeight, 0);
    for (int y = 0; y < kHeight && Read(); ++y) {
        for (int x = 0; x < std::min(right, kWidth); ++x) {
            const std::size_t at = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
            if (rgb[at] != red || rgb[at + 1] != green || rgb[at + 2] != blue)
                ++ink[std::size_t(y)];
        }
    }
    return ink;
}

bool ScreenPicture::HasInk(uint32_t background) const {
    for (const int count : InkPerRow(background)) {
        if (count > 0) return true;
    }
    return false;
}

ScreenPicture TakeScreenPicture(const std::string& folder) {
    ScreenPicture picture;
    picture.begun = std::chrono::steady_clock::now();
    const std::string file = folder + "/screen.rgb";
    int exitCode = -1;
    RunCommand({"import", "-window", "root", "-depth", "8", "rgb:" + file}, &exitCode);
    picture.taken = std::chrono::steady_clock::now();
    if (exitCode != 0) return picture;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
    if (in.good()) picture.rgb = std::move(rgb);
    return picture;
}

int RowShiftBetween(const std::vector<int>& before, const std::vector<int>& after) {
    const int rowCount = static_cast<int>(std::min(before.size(), after.size()));
    int best = 0;
    double bestCost = 1e300;
    for (int shift = -1000; shift <= 1000; ++shift) {
        double cost = 0;
        int rows = 0;
        for (int y = 0; y < rowCount; ++y) {
            if (y + shift < 0 || y + shift >= rowCount) continue;
            cost += std::abs(after[std::size_t(y)] - before[std::size_t(y + shift)]);
            ++rows;
        }
        if (rows > 300 && cost / rows < bestCost) bestCost = cost / rows, best = shift;
    }
    return best;
}

int UpwardShift(const ScreenPicture& before, const ScreenPicture& after, uint32_t background,
                int right) {
    return RowShiftBetween(before.InkPerRow(background, right), after.InkPerRow(background, right));
}
