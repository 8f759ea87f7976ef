#pragma once

#include <cstdint>

// The left and right margins of the presented text, in pixels.
struct Margins {
    int32_t left = 0;
    int32_t right = 0;

    bool operator==(const Margins&) const = default;
};

// MarginsWithRoom()
// The margins a script asks for, as far as they leave the text room on a screen `screenWidth`
// pixels wide. A file may carry any number; the editor offers 0 to 500. A negative margin only
// moves text off the screen, so it counts as 0; margins that leave less than `minimumWidth`
// between them are narrowed, keeping their proportion, until exactly that much is left.
//   MarginsWithRoom(1920, {40, 60}, 30) == Margins{40, 60}
//   MarginsWithRoom(1920, {5000, 0}, 30) == Margins{1890, 0}
//   MarginsWithRoom(1920, {-100000, 0}, 30) == Margins{0, 0}
Margins MarginsWithRoom(int32_t screenWidth, Margins asked, int32_t minimumWidth);
