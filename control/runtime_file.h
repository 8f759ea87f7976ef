#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QJsonValue;

// The announcement of a running presentation: how a client of the same user reaches its
// control channel, in "<ControlRuntimeFolder()>/presentation-<pid>.json":
//   {"url": "http://127.0.0.1:40123", "token": "<64 hex digits>", "pid": 4242,
//    "started": 81234567, "script": "/srv/talks/show.tpt"}
// "started" is when the process started (see ProcessStartTime): a process id is given again
// once its process ended, but not with the same start time. The folder is closed to everyone else
// and the file is the user's alone from its creation, so another account on the machine never
// learns the token.

struct RuntimeAnnouncement {
    std::string url;
    std::string token;
    int64_t pid = 0;
    std::string script;
    uint64_t started = 0;
};

// ProcessStartTime()
// When process `pid` started, in clock ticks since the system booted (as /proc/<pid>/stat
// gives it); nothing when the process is not there.
std::optional<uint64_t> ProcessStartTime(int64_t pid);

// NewChannelToken()
// 32 bytes from the system's cryptographic random source, as 64 lowercase hex digits.
std::string NewChannelToken();

// WriteRuntimeFile()
// Writes the announcement of process `announcement.pid` into `folder` (ending in "/") and
// returns its path. The file is made with mode 0600 under a temporary name in the same folder
// and renamed into place, so a reader finds the whole file or none. Throws std::runtime_error
// naming the file when it cannot be written.
std::string WriteRuntimeFile(const std::string& folder, const RuntimeAnnouncement& announcement);

// AnnouncedStartTime()
// The "started" of an announcement: a whole number from 1 to 2^53 (what JSON holds exactly),
// else nothing.
std::optional<uint64_t> AnnouncedStartTime(const QJsonValue& value);

// IsRunningPresentation()
// Whether process `pid`, started at `started`, runs and runs this program: the file of any
// other process is stale, an editor's that was given the process id of an ended presentation
// among them.
bool IsRunningPresentation(int64_t pid, uint64_t started);

// RemoveStaleRuntimeFiles()
// Removes the announcements in `folder` whose process is not a running presentation (a crash
// or a kill -9 leaves its file behind; a file that does not say when its process started is
// stale too), and temporary files of processes that have ended.
void RemoveStaleRuntimeFiles(const std::string& folder);
