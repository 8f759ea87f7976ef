/*
 * Reads and writes a script file as lines, splitting and joining them with SplitLines and
 * JoinLines.
 */
#include "script/script_file.h"

#include "platform/file_io.h"

StringList ReadScriptFile(const std::string& path) {
    return SplitLines(ReadWholeFile(path));
}

void WriteScriptFile(const std::string& path, const StringList& lines) {
    WriteFileAtomically(path, JoinLines(lines));
}
