#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/presentation_process.h"

// How the process was asked to start: as the editor, or presenting a script file.
struct StartupRequest {
    bool presentScript = false;
    std::string scriptPath;
    // The script's target duration, handed on by an editor that presents a copy of its script
    // (the copy's path has no target of its own).
    std::optional<int32_t> targetSeconds;
};

// ChooseRunMode()
// The command line (argument 0 the program) asks for a presentation only when argument 2 is
// exactly "/A"; argument 1 is then the script. Anything else, "/a" included, is the editor.
//   {"lumacue", "talk.tpt", "/A"}       -> present talk.tpt
//   {"lumacue", "/A", "talk.tpt"}       -> editor
// Argument 3 may hand on the target duration: "--target-seconds=90", a whole number from 1 to
// kLongestTargetSeconds; any other argument 3 is ignored.
StartupRequest ChooseRunMode(const std::vector<std::string>& arguments);

// MissingDisplayMessage()
// Why the program cannot show a window in this environment, or empty when it can try: a Qt
// platform chosen on purpose (QT_QPA_PLATFORM), an X display (DISPLAY) or a Wayland one
// (WAYLAND_DISPLAY). Checked before Qt starts, which would otherwise abort with a core dump.
// In the user's language once translations are installed.
//   {DISPLAY=":0"} -> ""       {} -> "Lumacue Pro needs a graphical session: ..."
std::string MissingDisplayMessage(const std::function<const char*(const char*)>& environment);
