#pragma once

#include <cstdint>

#include "script/script_settings.h"
#include "script/string_list.h"

// The script being presented: all lines of the file, then (once the settings block has been
// taken off its head) only the run section.
extern StringList PresentationScript;

// StartPresentation()
// Shows the run section of a script full screen with its settings, on a screen of
// width x height pixels, until Esc ends the process. Throws when the presentation cannot
// start; the screen is then back as it was.
void StartPresentation(const TScriptSettings& settings, StringList runSection, int32_t width,
                       int32_t height);
