#pragma once

#include <cstdint>

#include "script/string_list.h"

// The script being presented: all lines of the file, then (once the settings block has been
// taken off its head) only the run section.
extern StringList PresentationScript;

// StartPresentation()
// Shows PresentationScript full screen with ScriptSettings until Esc ends the process.
// Throws when the presentation cannot start; the screen is then back as it was.
void StartPresentation(int32_t width, int32_t height);
