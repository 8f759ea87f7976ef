#pragma once

#include <chrono>
#include <string>

// Each Start writes the script it presents to a file of its own in the user's data folder,
// readable by the user alone, so that two Starts close together never present each other's
// script. The presentation removes its file when it ends; Start removes the ones that
// presentations which died early left behind.
//   "<data folder>/lumacue-start-Xq3k9Z.tpt"

// A new, empty file for one presentation in `folder` (ending in "/"). Throws FileError naming
// the folder when none can be made.
std::string CreatePresentedScript(const std::string& folder);

// True when `path` names a file that CreatePresentedScript(folder) could have made.
bool IsPresentedScript(const std::string& path, const std::string& folder);

// Removes the files of presentations in `folder` last written more than `age` ago: a running
// presentation has read its file within moments of its start.
void RemoveStalePresentedScripts(const std::string& folder, std::chrono::minutes age);
