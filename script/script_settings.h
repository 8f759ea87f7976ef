#pragma once

#include <cstdint>

#include "script/lookup_tables.h"
#include "script/string_list.h"

// The nine presentation settings that head every script file, in file order.
struct TScriptSettings {
    TColor BackColor = 0x000000;
    TColor FontColor = 0xFFFFFF;
    int32_t FontSize = 46;
    char SpeedKey = '5';
    bool Centered = false;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    int32_t LeftMargin = 0;
    int32_t RightMargin = 0;
};

inline constexpr int kSettingsLineCount = 9;

// StringListToVars()
// Takes the nine settings lines off the head of `list` into `settings`, one line at a time, and
// leaves the run section in `list`. A list that runs out of lines throws ScriptError
// "List index (0) out of bounds"; the fields read before that keep their new values.
// An empty line 4 leaves SpeedKey as it was.
void StringListToVars(StringList& list, TScriptSettings& settings);

// SettingsLines()
// The settings block as the writer lays it out: decimal numbers, the speed key character
// alone, "1"/"0" for the flags.
StringList SettingsLines(const TScriptSettings& settings);
