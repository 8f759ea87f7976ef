#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " \"" + path + "\". " + std::strerror(error));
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

// Where the bytes really go: the target of a symbolic link, or the path itself.
std::string ResolveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// mkostemp creates files readable by the owner only; a new script gets the usual mode.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) Fail("Cannot open file", path, errno);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) Fail("Cannot open file", path, errno);
    if (S_ISDIR(info.st_mode)) Fail("Cannot open file", path, EISDIR);
    if (!S_ISREG(info.st_mode)) Fail("Cannot open file", path, EINVAL);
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
    std::string temporary = target + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) Fail("Cannot create file", path, errno);

    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : NewFileMode();
    // The new file takes the old one's owner where we may give it (an administrator saving a
    // user's script); elsewhere it stays ours, as any rewrite by its user would leave it.
    if (replacing) (void)!::fchown(file.get(), existing.st_uid, existing.st_gid);
    const bool written =
        ::fchmod(file.get(), mode) == 0 && WriteAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    const int writeError = errno;
    const bool closed = ::close(file.release()) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        Fail("Cannot write file", path, written ? errno : writeError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot create file", path, renameError);
    }
}
