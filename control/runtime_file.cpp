#include "control/runtime_file.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <cerrno>
#include <climits>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "control/runtime_folder.h"

namespace {

std::string ExecutableOf(const std::string& process) {
    std::array<char, PATH_MAX> target{};
    const std::string link = "/proc/" + process + "/exe";
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return length > 0 ? std::string(target.data(), std::size_t(length)) : std::string();
}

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

}  // namespace

std::string NewChannelToken() {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    return bytes.toHex().toStdString();
}

std::string WriteRuntimeFile(const std::string& folder, const RuntimeAnnouncement& announcement) {
    const QJsonObject object{{"url", QString::fromStdString(announcement.url)},
                             {"token", QString::fromStdString(announcement.token)},
                             {"pid", double(announcement.pid)},
                             {"script", QString::fromStdString(announcement.script)}};
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n";
    const std::string path = folder + RuntimeFileName(announcement.pid);
    const std::string temporary = path + ".part";
    // O_EXCL after removing a leftover: the file is ours and 0600 from its first moment.
    ::unlink(temporary.c_str());
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) throw std::runtime_error("Cannot make \"" + temporary + "\".");
    try {
        WriteAll(descriptor, bytes, temporary);
    } catch (...) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(descriptor);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw std::runtime_error("Cannot write \"" + path + "\".");
    }
    return path;
}

bool IsRunningPresentation(int64_t pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM) return false;
    const std::string executable = ExecutableOf(std::to_string(pid));
    return !executable.empty() && executable == ExecutableOf("self");
}

void RemoveStaleRuntimeFiles(const std::string& folder) {
    static const QRegularExpression kName(QStringLiteral("^presentation-(\\d+)\\.json(\\.part)?$"));
    const QDir directory(QString::fromStdString(folder));
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = kName.match(name);
        if (!match.hasMatch()) continue;
        const int64_t pid = match.captured(1).toLongLong();
        if (pid == ::getpid() || IsRunningPresentation(pid)) continue;
        QFile::remove(directory.filePath(name));
    }
}
