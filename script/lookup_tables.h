#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// A colour laid out 0x00BBGGRR: red in the low byte.
using TColor = int32_t;

inline constexpr int kColorCount = 16;
inline constexpr int kFontSizeCount = 6;

// The colours behind every colour list, in list order.
inline constexpr std::array<TColor, kColorCount> ColorTable = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// What the editor shows behind the text for each back colour: black and navy are shown
// brighter so that text stays readable while editing.
inline constexpr std::array<TColor, kColorCount> EditorBackColorTable = {
    0x505050, 0x000080, 0x008000, 0x008080, 0xFFCC66, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

inline constexpr std::array<std::string_view, kColorCount> ColorNames = {
    "Black",  "Maroon", "Green", "Olive",  "Navy", "Purple",  "Teal", "Gray",
    "Silver", "Red",    "Lime",  "Yellow", "Blue", "Fuchsia", "Aqua", "White"};

// Point sizes behind the font size list.
inline constexpr std::array<int32_t, kFontSizeCount> FontSizeTable = {16, 32, 46, 64, 72, 127};

inline constexpr std::array<std::string_view, kFontSizeCount> FontSizeNames = {
    "Tiny", "Small", "Normal", "Large", "Huge", "Epic"};

inline constexpr int RedOf(TColor color) {
    return color & 0xFF;
}
inline constexpr int GreenOf(TColor color) {
    return (color >> 8) & 0xFF;
}
inline constexpr int BlueOf(TColor color) {
    return (color >> 16) & 0xFF;
}
