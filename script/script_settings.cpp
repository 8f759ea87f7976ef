/*
 * Converts the nine lines of a script's settings block to TScriptSettings and back, in the same
 * fixed order. Reading consumes the lines it uses from the front of the list, and any number that
 * does not convert reads as 0.
 */
#include "script/script_settings.h"

#include <string>

#include "script/integer_conversion.h"
#include "script/script_error.h"

namespace {

std::string TakeFirstLine(StringList& list) {
    // An empty list throws ScriptError, so a settings block that is cut short fails rather than
    // reading defaults.
    if (list.empty()) throw ScriptError("List index (0) out of bounds");
    std::string line = std::move(list.front());
    list.erase(list.begin());
    return line;
}

bool ReadFlag(const std::string& line) {
    // Only exactly "1" is true; "0", "true" and a blank line all read false.
    return line == "1";
}

const char* FlagText(bool flag) {
    return flag ? "1" : "0";
}

}  // namespace

void StringListToVars(StringList& list, TScriptSettings& settings) {
    settings.BackColor = ReadInteger(TakeFirstLine(list));
    settings.FontColor = ReadInteger(TakeFirstLine(list));
    settings.FontSize = ReadInteger(TakeFirstLine(list));
    // An empty speed line leaves SpeedKey as it was; otherwise only its first character counts.
    if (const std::string speed = TakeFirstLine(list); !speed.empty()) settings.SpeedKey = speed[0];
    settings.Centered = ReadFlag(TakeFirstLine(list));
    settings.FlipHorizontal = ReadFlag(TakeFirstLine(list));
    settings.FlipVertical = ReadFlag(TakeFirstLine(list));
    settings.LeftMargin = ReadInteger(TakeFirstLine(list));
    settings.RightMargin = ReadInteger(TakeFirstLine(list));
}

StringList SettingsLines(const TScriptSettings& settings) {
    return {std::to_string(settings.BackColor),  std::to_string(settings.FontColor),
            std::to_string(settings.FontSize),   std::string(1, settings.SpeedKey),
            FlagText(settings.Centered),         FlagText(settings.FlipHorizontal),
            FlagText(settings.FlipVertical),     std::to_string(settings.LeftMargin),
            std::to_string(settings.RightMargin)};
}
