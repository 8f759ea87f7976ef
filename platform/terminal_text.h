#pragma once

#include <string>
#include <string_view>

// TerminalSafe()
// `text` fit to print on a terminal: control characters, which a script or settings file may hold
// and which a terminal would act on (clear the screen, move the cursor, set its title), are
// written as \xNN escapes, and so is a backslash's own. Everything else, UTF-8 included, stays.
//   TerminalSafe("Screen \x1b[2J") == "Screen \\x1b[2J"
//   TerminalSafe("Café\tBar") == "Café\\x09Bar"
std::string TerminalSafe(std::string_view text);
