#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Which file stands at a path and which of its contents: two versions are equal only when no
// program has written, replaced or renamed the file between them. A save that replaces the file
// gives it a new inode; one that writes in place gives it a new modification time.
struct FileVersion {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t size = 0;

    bool operator==(const FileVersion&) const = default;
};

// FileVersionOf()
// The version of the file a path names, symbolic links followed; nullopt when nothing is there.
std::optional<FileVersion> FileVersionOf(const std::string& path);
