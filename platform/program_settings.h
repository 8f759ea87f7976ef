#pragma once

#include <QSettings>

// ProgramSettings()
// The user's settings of the program (organisation and application "Lumacue Pro"), where the
// preferences that a script does not hold live.
// Opening a settings file that is not a regular file (a named pipe, a device, a folder) could
// block the program for good or read garbage: then a warning goes to standard error once and the
// program runs with defaults kept in a private file for this process only.
QSettings ProgramSettings();
