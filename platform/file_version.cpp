/*
 * Reads a path's FileVersion with stat, which follows symbolic links; any stat failure, not only a
 * missing file, gives nullopt.
 */
#include "platform/file_version.h"

#include <sys/stat.h>

std::optional<FileVersion> FileVersionOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileVersion{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                       static_cast<int64_t>(info.st_mtim.tv_sec),
                       static_cast<int64_t>(info.st_mtim.tv_nsec),
                       static_cast<int64_t>(info.st_size)};
}
