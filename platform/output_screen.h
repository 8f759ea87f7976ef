#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A screen the presentation can open on, in device pixels of the virtual desktop.
struct OutputScreen {
    std::string name;  // as the system names it, e.g. "HDMI-1"
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool primary = true;

    bool operator==(const OutputScreen&) const = default;
};

struct ScreenChoice {
    OutputScreen screen;
    std::string note;  // why the wanted screen was not taken; empty when it was
};

// ChooseOutputScreen()
// The screen named `wanted` among `screens`; an empty name means the primary screen. A name that
// is not connected falls back to the primary screen (the first one when none is marked primary)
// with a note saying so. With no screens at all the result is an empty primary screen.
//   screens {HDMI-1 primary, DP-2}: "" -> HDMI-1, "DP-2" -> DP-2, "VGA-1" -> HDMI-1 and a note
ScreenChoice ChooseOutputScreen(const std::vector<OutputScreen>& screens,
                                const std::string& wanted);
