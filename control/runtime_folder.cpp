#include "control/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder must be ours and private: a directory, owned by this user, no access for group or
// others. A link is not followed, so another account cannot point it elsewhere.
bool IsPrivateFolder(const QString& folder) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

}  // namespace

std::string ControlRuntimeFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) throw std::runtime_error("There is no private runtime folder.");
    const QString folder = runtime + "/lumacue";
    // mkdir with 0700 from the start: no moment in which the folder is open to others.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        throw std::runtime_error("Cannot make the folder \"" + folder.toStdString() + "\".");
    }
    if (!IsPrivateFolder(folder)) {
        throw std::runtime_error("The folder \"" + folder.toStdString() +
                                 "\" is not a private folder of this user.");
    }
    return folder.toStdString() + "/";
}

std::string RuntimeFileName(int64_t pid) {
    return "presentation-" + std::to_string(pid) + ".json";
}
