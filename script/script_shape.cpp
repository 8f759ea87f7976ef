/*
 * Checks that a list of lines has the shape of a script: every line is first scanned for NUL
 * bytes, then the count is checked against the nine settings lines, then each of the first nine
 * lines is tested against the kind that kSettingsLines gives it. The first failure comes back as a
 * sentence built from the line number, the table's description and Expected's wording; lines past
 * the ninth get only the NUL scan.
 */
#include "script/script_shape.h"

#include <cstddef>
#include <string_view>

#include "script/integer_conversion.h"
#include "script/script_settings.h"

namespace {

enum class LineKind { kNumber, kCharacter, kFlag };

struct SettingsLine {
    const char* what;
    LineKind kind;
};

// The settings block, line by line, as the writer lays it out.
constexpr SettingsLine kSettingsLines[kSettingsLineCount] = {
    {"the background colour", LineKind::kNumber}, {"the text colour", LineKind::kNumber},
    {"the font size", LineKind::kNumber},         {"the speed key", LineKind::kCharacter},
    {"the centring flag", LineKind::kFlag},       {"the horizontal flip flag", LineKind::kFlag},
    {"the vertical flip flag", LineKind::kFlag},  {"the left margin", LineKind::kNumber},
    {"the right margin", LineKind::kNumber},
};

// A number line passes when ParseInteger yields a value, and a character line passes whenever it
// is non-empty, so "55" is accepted. A flag line must be exactly "0" or "1", so " 1" or "true"
// fails.
bool Reads(const std::string& line, LineKind kind) {
    switch (kind) {
        case LineKind::kNumber:
            return ParseInteger(line).has_value();
        case LineKind::kCharacter:
            return !line.empty();
        case LineKind::kFlag:
            return line == "0" || line == "1";
    }
    return false;
}

const char* Expected(LineKind kind) {
    switch (kind) {
        case LineKind::kNumber:
            return "a number";
        case LineKind::kCharacter:
            return "a character";
        case LineKind::kFlag:
            return "0 or 1";
    }
    return "";
}

}  // namespace

std::optional<std::string> WhyNotAScript(const StringList& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos) {
            return "line " + std::to_string(i + 1) + " holds a NUL byte: this is no text";
        }
    }
    // This runs after the NUL scan, so a short file that holds a NUL reports the NUL. A list of 4
    // lines gives "it has 4 lines, fewer than ...".
    if (lines.size() < std::size_t(kSettingsLineCount)) {
        return "it has " + std::to_string(lines.size()) +
               " lines, fewer than the nine settings lines a script starts with";
    }
    for (std::size_t i = 0; i < std::size(kSettingsLines); ++i) {
        const SettingsLine& line = kSettingsLines[i];
        if (!Reads(lines[i], line.kind)) {
            return "line " + std::to_string(i + 1) + " should be " + line.what + ", " +
                   Expected(line.kind);
        }
    }
    return std::nullopt;
}
