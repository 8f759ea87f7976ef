#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that could not be read or written; the message names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Scripts are text; anything larger than this is refused rather than read into memory.
inline constexpr std::size_t kMaxFileSize = 64u * 1024 * 1024;

// ReadWholeFile()
// The bytes of a regular file. Throws FileError for a missing file, a folder, an unreadable
// file or one larger than kMaxFileSize.
std::string ReadWholeFile(const std::string& path);

// WriteFileAtomically()
// Replaces the file's content with `bytes` as one step: the bytes go to a temporary file
// beside it, which then takes the file's place. On failure the old file is left as it was
// and FileError is thrown. A symbolic link keeps pointing where it did: its target is
// replaced. A file that already exists keeps its permission bits, and its owner where the
// process may set it. The folder must be writable: the new file is made there.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
