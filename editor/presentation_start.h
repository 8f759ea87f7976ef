#pragma once

#include <functional>

#include "script/script_settings.h"
#include "script/string_list.h"

// PresentationStart
// Presents a loaded script full screen: its settings and its run section, on a screen of
// width x height pixels. The program wires in the presenter; the editor only calls it, so the
// editor links no OpenGL and its tests can record the call instead.
using PresentationStart = std::function<void(const TScriptSettings& settings, StringList runSection,
                                             int32_t width, int32_t height)>;
