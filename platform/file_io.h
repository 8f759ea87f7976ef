#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// A file that could not be read or written; the message names the file and the reason. The
// parts are kept apart too, so that a window can say it in the user's language:
//   FileError("Cannot open file", "/a.tpt", "No such file or directory").what()
//     == "Cannot open file \"/a.tpt\". No such file or directory"
class FileError : public std::runtime_error {
public:
    FileError(std::string action, std::string path, std::string reason)
        : std::runtime_error(action + " \"" + path + "\". " + reason),
          action(std::move(action)),
          path(std::move(path)),
          reason(std::move(reason)) {}

    std::string action;
    std::string path;
    std::string reason;
};

// Scripts are text; anything larger than this is refused rather than read into memory.
inline constexpr std::size_t kMaxFileSize = 64u * 1024 * 1024;

// ReadWholeFile()
// The bytes of a regular file. Throws FileError for a missing file, a folder, a named pipe or
// device (refused without waiting for a writer), an unreadable file or one larger than
// kMaxFileSize.
std::string ReadWholeFile(const std::string& path);

// WriteFileAtomically()
// Replaces the file's content with `bytes`. Normally as one step: the bytes go to a temporary
// file with a short name in the same folder, which then takes the file's place, and the folder
// is synced, and strays of earlier saves there are removed (RemoveStraySaveCopies). Until it
// takes the file's place the copy is readable by its owner alone. Two cases write the file in place
// instead, so that it is not split or refused: a file with more than one name (a hard link), and a
// writable file in a folder where no new file may be made; such a save is not atomic, but room for
// the bytes is taken first, so a full disk still leaves the old content. A symbolic link is
// followed to the path it names, even when nothing exists there yet; the link itself stays. A file
// that already exists keeps its permission bits, and its owner where the process may set it. On
// failure FileError names the file, the old file is left as it was and no temporary file remains: a
// target that is not a regular file, or one this user may not write, is refused before anything is
// written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// A save writes its copy under this prefix beside the file, then renames it over the file.
inline constexpr char kSaveCopyPrefix[] = ".lumacue-";
// A save takes seconds; a copy older than this is a stray, whoever wrote it.
inline constexpr long kStraySaveCopySeconds = 10 * 60;

// RemoveStraySaveCopies()
// Removes the copies that saves left in `folder` when their process was killed before the
// rename: this user's regular files named ".lumacue-<pid>-XXXXXX" whose process no longer
// runs, and any ".lumacue-*" of this user older than kStraySaveCopySeconds (a copy of an
// earlier version names no process; a process id may have been taken again). Another save's
// copy in progress is left alone. Errors are passed over: nothing here is the user's text.
void RemoveStraySaveCopies(const std::string& folder);

// CreatePrivateFile()
// Makes a new, empty file in `folder` (ending in "/") named `prefix`, six random characters and
// `suffix`, readable and writable by its owner alone, and returns its path. The file is made
// exclusively: an existing file or a symbolic link of that name is never opened or followed.
// Throws FileError naming the folder when no file can be made there.
//   CreatePrivateFile("/srv/data/", "lumacue-start-", ".tpt")
//     == "/srv/data/lumacue-start-Xq3k9Z.tpt"
std::string CreatePrivateFile(const std::string& folder, const std::string& prefix,
                              const std::string& suffix);
