#pragma once

#include <string>

#include "control/control_hub.h"

// LoadScriptToPresent()
// Reads a script a running presentation is told to present instead of its own, as a start
// reads its script: the file, its settings, its lines made UTF-8, its run markup separated. A
// file that Start wrote for a presentation (a presented copy) is removed once read: nobody
// needs it after, and nobody else should read it later; a user's own script is never touched.
// Throws with a message for the client when the file cannot be read or does not read as a
// script (WhyNotAScript).
LoadedScript LoadScriptToPresent(const std::string& path);
