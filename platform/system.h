#pragma once

#include <cstdint>
#include <string>

// Milliseconds from a monotonic clock: never jumps with the wall clock and never wraps.
uint64_t TickMilliseconds();

// Asks the scheduler to favour this process, as a live presentation should be. A refusal
// (an unprivileged user may not raise its priority) is ignored.
void RaiseProcessPriority();

// A write past the file-size limit (ulimit -f) then fails with "File too large" instead of
// killing the process with the user's unsaved text. Called once at start-up.
void IgnoreFileSizeSignal();

// RemoveFileWhenProcessEnds()
// The file is removed when the process ends through EndProcess(), EndProcessFromSignalHandler()
// or exit(); a crash leaves it. Up to 32 files; a file beyond those stays.
void RemoveFileWhenProcessEnds(const std::string& path);

// EndProcess()
// Ends the process at once with `exitCode`, without the application's static teardown, after
// removing the files given to RemoveFileWhenProcessEnds().
[[noreturn]] void EndProcess(int exitCode);

// EndProcessFromSignalHandler()
// EndProcess() for a signal handler: only async-signal-safe calls.
[[noreturn]] void EndProcessFromSignalHandler(int exitCode);
