#pragma once

#include <chrono>

// End signals for a process whose main loop comes round many times a second (the
// presentation's frame loop): SIGTERM, SIGHUP and SIGINT only set a flag that the loop looks at
// on every pass, so the end goes the loop's usual way whatever else keeps the machine busy; no
// other thread has to be scheduled first. The signal itself also arms a fallback timer: should
// the loop not end the process within `fallback` (a step that takes long), the timer ends it,
// exit code 0, after removing the files given to RemoveFileWhenProcessEnds().

// CatchEndSignals()
// Installs the handlers, once per process; later calls change nothing.
void CatchEndSignals(std::chrono::milliseconds fallback);

// EndSignalled()
// Whether one of the signals has arrived since CatchEndSignals().
bool EndSignalled();
