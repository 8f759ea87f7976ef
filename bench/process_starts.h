#pragma once

#include <string>

// The start of the real program, timed from outside: how long from exec to the first picture.

// ReportProcessStarts()
// Starts `executable` as a presentation of a generated 1,000-word and a 100,000-word script,
// ten times each after one start that is not counted (files and caches warm up), and prints
// the median time from exec to each phase the program marks (see startup_phases.h): the
// application object made, the presentation's GL context, the script laid out, the first
// buffer swap. Then the same program as the editor, ten times, from a click on its Start to
// the first swap of the presentation it launches. The load average goes with the figures. With
// a `baseline` (another build of the program), each start of `executable` follows one of the
// baseline, so that both see the same load on a shared machine, and both get their rows.
// Needs a display without a window manager (scripts/with-display.sh) and xdotool.
void ReportProcessStarts(const std::string& executable, const std::string& baseline = {});
