#pragma once

// The moments a start passes through, for measuring how long each step takes.

// The environment variable that names the file the marks are appended to; unset, nothing is
// written.
inline constexpr char kStartupPhasesVariable[] = "LUMACUE_STARTUP_PHASES";

// MarkStartupPhase()
// When LUMACUE_STARTUP_PHASES names a file, appends one line to it: the phase, this process's
// id and the time on the monotonic clock in nanoseconds, separated by blanks. The clock is the
// one std::chrono::steady_clock reads, so another process can compare the marks with its own
// times. Several processes may write to the same file; a line is one write. Failures are
// ignored: the measurement must never stop a start.
//   MarkStartupPhase("first-swap") -> "first-swap 4711 81234567890123\n"
void MarkStartupPhase(const char* phase);

// MarkStartupPhaseOnce()
// The same, the first time it is called for `phase` (a string literal) in this process only.
void MarkStartupPhaseOnce(const char* phase);
