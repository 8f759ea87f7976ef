#pragma once

#include <cstdint>
#include <string>

// Where running presentations announce their control channel: one file per presentation, read
// by the editor that started it and by scripts of the same user, by nobody else.

// ControlRuntimeFolder()
// "<runtime folder>/lumacue/" with a trailing slash: the user's runtime folder
// ($XDG_RUNTIME_DIR, or Qt's private fallback), made on first use with mode 0700. Throws when
// there is no such folder, or when the folder is not a directory owned by this user and closed
// to everyone else: a file there would hand the channel's secret to another account.
std::string ControlRuntimeFolder();

// RuntimeFileName()
// The name of the announcement of the presentation with process id `pid`:
//   RuntimeFileName(4242) == "presentation-4242.json"
std::string RuntimeFileName(int64_t pid);
