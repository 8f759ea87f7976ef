/*
 * Writes, validates and cleans up the per-process announcement files in the runtime folder.
 * WriteRuntimeFile stores a url, token, pid, start time and script as compact JSON. It writes a
 * 0600 ".part" file first and renames it, so a reader finds either no file or the whole file.
 * ProcessStartTime and IsRunningPresentation tell whether a pid still belongs to the same live
 * instance of this program, which keeps a reused pid from matching. RemoveStaleRuntimeFiles uses
 * them to delete announcements whose process is gone. NewChannelToken makes the secret that
 * ReadPresentationAnnouncement later requires to be 64 hex digits.
 */
#include "control/runtime_file.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "control/runtime_folder.h"

namespace {

// readlink does not add a terminating NUL; one byte is left free and the length it returns is
// used. An empty string means the link could not be read.
std::string ExecutableOf(const std::string& process) {
    std::array<char, PATH_MAX> target{};
    const std::string link = "/proc/" + process + "/exe";
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return length > 0 ? std::string(target.data(), std::size_t(length)) : std::string();
}

// write may store fewer bytes than asked, so the loop continues from where it stopped. EINTR
// retries the call, and any other failure or a zero-byte write throws.
void WriteAll(int descriptor, const QByteArray& bytes, const std::string& path) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t now =
            ::write(descriptor, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) throw std::runtime_error("Cannot write \"" + path + "\".");
        written += now;
    }
}

// The start time an announcement names; 0, which no process has, when it names none.
uint64_t StartTimeIn(const QString& path) {
    constexpr qint64 kLargestAnnouncementBytes = 16 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QJsonValue started =
        QJsonDocument::fromJson(file.read(kLargestAnnouncementBytes)).object().value("started");
    // A missing file, bad JSON or a bad "started" value all give 0, which no running process
    // matches.
    return AnnouncedStartTime(started).value_or(0);
}

}  // namespace

std::string NewChannelToken() {
    std::array<quint32, 8> words{};
    // 8 words of 4 bytes from the system generator give 32 bytes, which become 64 hex digits.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return bytes.toHex().toStdString();
}

std::string WriteRuntimeFile(const std::string& folder, const RuntimeAnnouncement& announcement) {
    const QJsonObject object{{"url", QString::fromStdString(announcement.url)},
                             {"token", QString::fromStdString(announcement.token)},
                             {"pid", double(announcement.pid)},
                             {"started", double(announcement.started)},
                             {"script", QString::fromStdString(announcement.script)}};
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n";
    const std::string path = folder + RuntimeFileName(announcement.pid);
    const std::string temporary = path + ".part";
    // O_EXCL after removing a leftover: the file is ours and 0600 from its first moment.
    ::unlink(temporary.c_str());
    // O_NOFOLLOW makes open fail if the temporary path is a symbolic link.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A failure at any step throws std::runtime_error naming the path, and a partly written
    // temporary file is removed first.
    if (descriptor < 0) throw std::runtime_error("Cannot make \"" + temporary + "\".");
    try {
        WriteAll(descriptor, bytes, temporary);
    } catch (...) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(descriptor);
    // The rename replaces any earlier file of this pid in one step, since both names are in the
    // same folder.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("Cannot write \"" + path + "\".");
    }
    return path;
}

std::optional<uint64_t> ProcessStartTime(int64_t pid) {
    // Keeps the number within the range of a pid before it goes into a /proc path.
    if (pid <= 0 || pid > INT_MAX) return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are
    // counted from its last ')'. The start time is field 22, the 20th after the name.
    const QByteArray stat = file.read(4096);
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) return std::nullopt;
    // Skipping ") " makes fields[0] the state, field 3, so field 22 lands at index 19. The value
    // is in clock ticks since boot.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    constexpr qsizetype kStartTimeField = 19;
    if (fields.size() <= kStartTimeField) return std::nullopt;
    bool read = false;
    const qulonglong started = fields[kStartTimeField].toULongLong(&read);
    if (!read) return std::nullopt;
    return started;
}

std::optional<uint64_t> AnnouncedStartTime(const QJsonValue& value) {
    // 2^53: above it a double can no longer tell neighbouring integers apart, so a start time
    // could not round-trip.
    constexpr double kLargestExact = 9007199254740992.0;
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    // Written as a negated range so that NaN fails it as well.
    if (!(number >= 1 && number <= kLargestExact) || number != std::floor(number)) {
        return std::nullopt;
    }
    return uint64_t(number);
}

bool IsRunningPresentation(int64_t pid, uint64_t started) {
    if (pid <= 0 || pid > INT_MAX) return false;
    // Signal 0 only checks that the process exists; EPERM means it does but belongs to another
    // user, which still counts as alive.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    // A start time that differs means the pid now belongs to a different process.
    if (ProcessStartTime(pid) != started) return false;
    const std::string executable = ExecutableOf(std::to_string(pid));
    // Both links must resolve and name the same file, so a live process of another program does
    // not count.
    return !executable.empty() && executable == ExecutableOf("self");
}

void RemoveStaleRuntimeFiles(const std::string& folder) {
    static const QRegularExpression kName(QStringLiteral("^presentation-(\\d+)\\.json(\\.part)?$"));
    const QDir directory(QString::fromStdString(folder));
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = kName.match(name);
        if (!match.hasMatch()) continue;
        const int64_t pid = match.captured(1).toLongLong();
        // The caller's own file is kept whatever it holds.
        if (pid == ::getpid()) continue;
        // A ".part" file records no start time, so it is kept only while some process with that
        // pid exists. A finished file needs the full check, with the start time read from its own
        // contents.
        const bool running = match.hasCaptured(2) ? ::kill(pid_t(pid), 0) == 0 || errno == EPERM
                                                  : IsRunningPresentation(
                                                        pid, StartTimeIn(directory.filePath(name)));
        if (!running) QFile::remove(directory.filePath(name));
    }
}
