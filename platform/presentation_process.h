#pragma once

#include <cstdint>
#include <string>

// The editor and the presentation it started, in two processes. Until they have a channel of
// their own, the editor finds its presentation by the command line it gave it, and asks it to
// the front with a signal (SIGUSR1).

// The option an editor adds after "/A" to hand on the target duration of the script it presents
// a copy of, in whole seconds: "--target-seconds=90".
inline constexpr char kTargetSecondsOption[] = "--target-seconds=";
inline constexpr int32_t kLongestTargetSeconds = 24 * 3600;

// FindPresentation()
// The process id of a running presentation of `scriptPath` by `program` (its command line
// `program scriptPath /A` and whatever options follow, its executable `program`); 0 when there
// is none.
int64_t FindPresentation(const std::string& program, const std::string& scriptPath);

// AskPresentationToFront()
// Asks the presentation process `pid` to raise its window and take the keyboard.
void AskPresentationToFront(int64_t pid);

// AcceptFrontRequests()
// In the presentation process, from its start: a request to the front is noted, not fatal
// (SIGUSR1 would otherwise end the process).
void AcceptFrontRequests();

// TakeFrontRequest()
// True once for each request noted since the last call.
bool TakeFrontRequest();
