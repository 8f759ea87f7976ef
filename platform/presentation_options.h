#pragma once

#include <cstdint>
#include <string>

// The user's presentation preferences that a script does not hold. They live in the user's
// settings (organisation and application "Lumacue Pro"), so the presentation process that
// Start launches reads what the editor's options dialog wrote.
struct PresentationOptions {
    std::string screenName;                // empty: the primary screen
    bool readingCue = false;               // the eye-line triangle at the left edge
    int32_t readingCueHeightPercent = 33;  // from the top of the reading direction, 0..100

    bool operator==(const PresentationOptions&) const = default;
};

// Values outside their ranges read as the nearest allowed one; missing ones as the defaults.
// Saving throws when the settings file cannot be written.
PresentationOptions LoadPresentationOptions();
void SavePresentationOptions(const PresentationOptions& options);
