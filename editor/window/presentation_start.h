#pragma once

#include <functional>

#include "script/script_settings.h"
#include "script/string_list.h"

// PresentationStart
// Presents a loaded script full screen, with its settings and its run section, on the screen
// the user chose. The program wires in the presenter; the editor only calls it, so the editor
// links no OpenGL and its tests can record the call instead.
using PresentationStart =
    std::function<void(const TScriptSettings& settings, StringList runSection)>;
