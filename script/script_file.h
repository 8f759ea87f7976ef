#pragma once

#include <string>

#include "script/string_list.h"

// ReadScriptFile()
// All lines of a script file, split at CR LF, CR or LF. Throws FileError naming the file when
// it is missing, a folder, unreadable or too large.
StringList ReadScriptFile(const std::string& path);

// WriteScriptFile()
// Writes every line followed by CR LF, replacing the file in one step; a failed write leaves
// an existing file untouched and throws FileError naming the file.
void WriteScriptFile(const std::string& path, const StringList& lines);
