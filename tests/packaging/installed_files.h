#pragma once

#include <string>
#include <vector>

// What installing Lumacue Pro puts under the prefix, as paths relative to the root of a staged
// install (DESTDIR) with the prefix /usr, and the helpers the packaging tests share.

// The sizes at which the program's icon and the script icon are installed as PNG.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Every file of an install, in no particular order.
std::vector<std::string> ExpectedInstalledFiles();

// Runs a command and returns what it printed on either stream.
std::string RunCommandWithErrors(std::vector<std::string> command, int* exitCode);

// The lines of a tool's report that tell of an error or a warning:
//   "x.desktop: error: ...", "W: lumacue: some-tag", "troff: ...: warning: ..."
// Lintian's information and pedantic lines ("I: ...", "P: ...") are not problems.
std::vector<std::string> ProblemLines(const std::string& report);
