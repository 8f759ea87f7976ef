#pragma once

#include <string>
#include <vector>

// The per-user local data folder (normally ~/.local/share), with a trailing "/"; created when
// missing. Falls back to the user's private runtime folder when it cannot be created, and throws
// an error naming the data folder when neither can be used.
std::string LocalDataFolder();

// The full path of this program's executable.
std::string OwnExecutablePath();

// Starts a program without waiting for it, with each argument passed as it stands (no shell).
// Returns false when it could not be started.
bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments);

// Opens a web address or a local file with the desktop's default handler.
bool OpenWithDesktop(const std::string& address);
