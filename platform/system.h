#pragma once

#include <cstdint>

// Milliseconds from a monotonic clock: never jumps with the wall clock and never wraps.
uint64_t TickMilliseconds();

// Asks the scheduler to favour this process, as a live presentation should be. A refusal
// (an unprivileged user may not raise its priority) is ignored.
void RaiseProcessPriority();
