#pragma once

#include <optional>
#include <string>

#include "script/string_list.h"

// WhyNotAScript()
// Whether a file's lines read as a script, as the editor writes one: no NUL bytes, at least the
// nine settings lines, the numbers of the settings block converting as numbers and its three
// flags "0" or "1". Returns the first thing that is not so, in plain words, or nothing when the
// lines read as a script. A file has no signature: this is what tells a script from any other
// text before it is put in front of a speaker.
//   WhyNotAScript({"0", "16777215", "46", "5", "0", "0", "0", "0", "0"}) == nullopt
//   WhyNotAScript({"root:x:0:0:root:/root:/bin/bash", ...})
//     == "line 1 should be the background colour, a number"
std::optional<std::string> WhyNotAScript(const StringList& lines);
