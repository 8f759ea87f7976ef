#pragma once

#include <cstdint>
#include <string>

// The announcement of a running presentation: how a client of the same user reaches its
// control channel, in "<ControlRuntimeFolder()>/presentation-<pid>.json":
//   {"url": "http://127.0.0.1:40123", "token": "<64 hex digits>", "pid": 4242,
//    "script": "/home/ann/show.tpt"}
// The folder is closed to everyone else and the file is the user's alone from its creation, so
// another account on the machine never learns the token.

struct RuntimeAnnouncement {
    std::string url;
    std::string token;
    int64_t pid = 0;
    std::string script;
};

// NewChannelToken()
// 32 bytes from the system's cryptographic random source, as 64 lowercase hex digits.
std::string NewChannelToken();

// WriteRuntimeFile()
// Writes the announcement of process `announcement.pid` into `folder` (ending in "/") and
// returns its path. The file is made with mode 0600 under a temporary name in the same folder
// and renamed into place, so a reader finds the whole file or none. Throws std::runtime_error
// naming the file when it cannot be written.
std::string WriteRuntimeFile(const std::string& folder, const RuntimeAnnouncement& announcement);

// IsRunningPresentation()
// Whether process `pid` runs and runs this program: a file of any other process is stale.
bool IsRunningPresentation(int64_t pid);

// RemoveStaleRuntimeFiles()
// Removes the announcements in `folder` whose process is not a running presentation (a crash
// or a kill -9 leaves its file behind), and temporary files of such processes.
void RemoveStaleRuntimeFiles(const std::string& folder);
