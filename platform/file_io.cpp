#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what, path, std::strerror(error));
}

[[noreturn]] void FailNotRegular(const std::string& what, const std::string& path, mode_t mode) {
    if (S_ISDIR(mode)) Fail(what, path, EISDIR);
    throw FileError(what, path, "It is not a regular file.");
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Opens without waiting: a named pipe or a device would otherwise block the open itself, before
// its type can be looked at. Only a regular file is let through.
FileDescriptor OpenRegularFile(const std::string& what, const std::string& path, int flags) {
    FileDescriptor file(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) Fail(what, path, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) Fail(what, path, errno);
    if (!S_ISREG(info.st_mode)) FailNotRegular(what, path, info.st_mode);
    return FileDescriptor(file.release());
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the bytes really go: the path a chain of symbolic links ends in, whether or not a file
// exists there yet, or the path itself.
std::string ResolveTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (hops == 40) Fail("Cannot create file", path, ELOOP);
        std::error_code error;
        const std::string link = std::filesystem::read_symlink(target, error).string();
        if (error) Fail("Cannot create file", path, error.value());
        target = link.starts_with('/') ? link : FolderOf(target) + "/" + link;
    }
}

// mkostemp creates files readable by the owner only; a new script gets the usual mode.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A rename is lasting only once the folder that holds the new name is on disk too.
void SyncFolder(const std::string& folder, const std::string& path) {
    FileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() < 0) Fail("Cannot write file", path, errno);
    // Some file systems cannot sync a folder and say so with EINVAL; nothing more can be done.
    if (::fsync(handle.get()) != 0 && errno != EINVAL) Fail("Cannot write file", path, errno);
}

// Overwrites the file where it stands: every name of a hard-linked file, and a file in a
// folder where no new file may be made, sees the new content. The room for the new bytes is
// taken first, so a full disk fails before the old content is touched; should the write still
// fail, the old content is put back.
void WriteInPlace(const std::string& target, const std::string& path, std::string_view bytes) {
    FileDescriptor file = OpenRegularFile("Cannot write file", target, O_RDWR);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) Fail("Cannot write file", path, errno);
    const off_t oldSize = info.st_size;
    const auto newSize = static_cast<off_t>(bytes.size());
    if (newSize > oldSize) {
        const int error = ::posix_fallocate(file.get(), 0, newSize);
        if (error != 0) {
            (void)!::ftruncate(file.get(), oldSize);
            Fail("Cannot write file", path, error);
        }
    }

    std::string old;
    if (static_cast<std::size_t>(oldSize) <= kMaxFileSize) {
        old.resize(static_cast<std::size_t>(oldSize));
        const ssize_t got = ::pread(file.get(), old.data(), old.size(), 0);
        if (got != static_cast<ssize_t>(old.size())) Fail("Cannot read file", path, errno);
    }
    const bool written = ::lseek(file.get(), 0, SEEK_SET) == 0 && WriteAll(file.get(), bytes) &&
                         ::ftruncate(file.get(), newSize) == 0 && ::fsync(file.get()) == 0;
    if (!written) {
        const int error = errno;
        if (static_cast<std::size_t>(oldSize) <= kMaxFileSize &&
            ::pwrite(file.get(), old.data(), old.size(), 0) == oldSize) {
            (void)!::ftruncate(file.get(), oldSize);
        }
        Fail("Cannot write file", path, error);
    }
    if (::close(file.release()) != 0) Fail("Cannot write file", path, errno);
}

// Writes a new file under a short temporary name beside the target (a target name of 255 bytes
// leaves no room for a suffix) and renames it over the target. False, with errno set, when
// the temporary file cannot be made. The copy is its owner's alone until it is whole: a process
// killed meanwhile leaves no readable text behind, and the copy names that process, so the next
// save in the folder knows it for a stray (RemoveStraySaveCopies).
bool WriteByRename(const std::string& target, const std::string& path, std::string_view bytes,
                   const struct stat* existing) {
    const std::string folder = FolderOf(target);
    std::string temporary = folder + "/" + kSaveCopyPrefix + std::to_string(::getpid()) + "-XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) return false;

    const mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : NewFileMode();
    // The new file takes the old one's owner where we may give it (an administrator saving a
    // user's script); elsewhere it stays ours, as any rewrite by its user would leave it.
    if (existing != nullptr) (void)!::fchown(file.get(), existing->st_uid, existing->st_gid);
    const bool written =
        WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0 && ::fchmod(file.get(), mode) == 0;
    const int writeError = errno;
    const bool closed = ::close(file.release()) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        Fail("Cannot write file", path, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot create file", path, renameError);
    }
    SyncFolder(folder, path);
    RemoveStraySaveCopies(folder);
    return true;
}

// The process a save copy names, if its name holds one: ".lumacue-<pid>-XXXXXX". Copies of
// earlier versions, ".lumacue-XXXXXX", name none.
std::optional<pid_t> WriterOfSaveCopy(std::string_view name) {
    name.remove_prefix(std::strlen(kSaveCopyPrefix));
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 9) return std::nullopt;
    pid_t pid = 0;
    for (const char digit : name.substr(0, dash)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        pid = pid * 10 + (digit - '0');
    }
    return pid;
}

bool ProcessRuns(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    FileDescriptor file = OpenRegularFile("Cannot open file", path, O_RDONLY);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) Fail("Cannot open file", path, errno);
    if (static_cast<std::size_t>(info.st_size) > kMaxFileSize)
        Fail("Cannot open file", path, EFBIG);

    // The size is a hint: a file that grows while it is read is read on to its end, up to the
    // limit (one byte more tells that it was passed).
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMaxFileSize + 1));
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read file", path, errno);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        if (done > kMaxFileSize) Fail("Cannot read file", path, EFBIG);
    }
    bytes.resize(done);
    return bytes;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT) Fail("Cannot create file", path, errno);
        if (!WriteByRename(target, path, bytes, nullptr)) Fail("Cannot create file", path, errno);
        return;
    }

    if (!S_ISREG(existing.st_mode)) FailNotRegular("Cannot write file", path, existing.st_mode);
    // The rename needs only the folder's permission; the file's own must be asked for.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        Fail("Cannot write file", path, errno);
    if (existing.st_nlink > 1) return WriteInPlace(target, path, bytes);
    if (WriteByRename(target, path, bytes, &existing)) return;
    // No new file may be made beside it (a read-only folder), but the file itself may be written.
    WriteInPlace(target, path, bytes);
}

void RemoveStraySaveCopies(const std::string& folder) {
    DIR* const listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const uid_t user = ::geteuid();
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kSaveCopyPrefix)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != user) {
            continue;
        }
        const std::optional<pid_t> writer = WriterOfSaveCopy(name);
        const bool writerGone = writer && *writer != ::getpid() && !ProcessRuns(*writer);
        if (writerGone || now - info.st_mtime > kStraySaveCopySeconds) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

std::string CreatePrivateFile(const std::string& folder, const std::string& prefix,
                              const std::string& suffix) {
    std::string path = folder + prefix + "XXXXXX" + suffix;
    // mkostemps opens with O_CREAT | O_EXCL and mode 0600, whatever the umask.
    FileDescriptor file(
        ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0) Fail("Cannot create a file in the folder", folder, errno);
    return path;
}
