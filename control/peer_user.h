#pragma once

#include <sys/types.h>

#include <optional>

// LoopbackPeerUser()
// The user whose process holds the other end of a TCP connection made on this computer, asked
// of the kernel's socket table (the same source as `ss -e`); nothing when the kernel does not
// say, e.g. the other end has gone or the peer is on another computer.
//   a connection from `curl` run by uid 1000 to a server of ours -> 1000
std::optional<uid_t> LoopbackPeerUser(int descriptor);
