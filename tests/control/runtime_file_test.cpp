/*
 * Tests the files that announce a running process: the random tokens they carry, writing
 * presentation-<pid>.json as a private, complete JSON file, reading process start times, removing
 * stale files, and deciding whether a pid and start time belong to a running presentation of this
 * program. Process ids come from forked children. EndedProcess returns the pid of a child that has
 * exited and been reaped, and WaitingProcess keeps a fork of this test binary asleep until its
 * destructor kills it. A file is tied to both a pid and a start time, so tests read start times
 * through ProcessStartTime and shift them to make a file match or not.
 */
#include "control/runtime_file.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "control/runtime_folder.h"
#include "tests/support/temporary_folder.h"

namespace {

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so a private
// regular file compares as 0600. lstat reports a symbolic link itself rather than its target. If
// lstat fails, the failure is recorded and the zeroed status gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A file that cannot be opened, or text that is not a JSON object, gives an empty object, so the
// field checks then fail one by one.
QJsonObject ReadJson(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A process id that is certainly not running: a child that has ended and been reaped.
int64_t EndedProcess() {
    // The child calls _exit so it skips the exit handlers and stdio flushing it inherited from the
    // test process; waitpid reaps it so the id is not even left as a zombie.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(NewChannelToken, Is64HexDigitsAndNeverRepeats) {
    std::set<std::string> tokens;
    for (int i = 0; i < 100; ++i) {
        const std::string token = NewChannelToken();
        ASSERT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        tokens.insert(token);
    }
    // The set drops duplicates, so a size of 100 means each of the 100 calls gave a new token.
    EXPECT_EQ(tokens.size(), 100u);
}

TEST(WriteRuntimeFile, WritesTheAnnouncementPrivatelyAndWhole) {
    const TemporaryFolder folder;
    // A user's strict umask or a lax one: the file is 0600 either way.
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        // umask is process-wide, so it is restored right after the write and the rest of the test
        // process keeps its own mask.
        const mode_t previous = ::umask(mask);
        // The fifth field, 81234567, comes back as "started". The script path holds a non-ASCII
        // letter and quotes, to check that they survive the JSON round trip. Each pass writes the
        // same path again, so the file is replaced rather than added to.
        const std::string path =
            WriteRuntimeFile(folder.path() + "/", {"http://127.0.0.1:4242", std::string(64, 'a'),
                                                   31337, "/srv/shows/é \"1\".tpt", 81234567});
        ::umask(previous);
        EXPECT_EQ(path, folder.File("presentation-31337.json"));
        EXPECT_EQ(ModeOf(path), mode_t(0600));
        const QJsonObject json = ReadJson(path);
        EXPECT_EQ(json.value("url").toString(), "http://127.0.0.1:4242");
        EXPECT_EQ(json.value("token").toString().toStdString(), std::string(64, 'a'));
        EXPECT_EQ(json.value("pid").toInteger(), 31337);
        EXPECT_EQ(json.value("started").toInteger(), 81234567);
        EXPECT_EQ(json.value("script").toString(), QString("/srv/shows/é \"1\".tpt"));
        // Nothing else is left in the folder: the temporary file was renamed into place.
        EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"presentation-31337.json"});
    }
}

TEST(WriteRuntimeFile, ThrowsWhenTheFolderIsNotThere) {
    EXPECT_THROW(WriteRuntimeFile("/nonexistent-folder/", {"u", "t", 1, "s"}), std::runtime_error);
}

// A process of this program that waits until the test ends it.
class WaitingProcess {
public:
    // The child is a fork of this test binary, so it counts as this program. pause sleeps until a
    // signal arrives, and the loop puts it back to sleep after any signal it survives.
    WaitingProcess() : m_pid(::fork()) {
        if (m_pid == 0) {
            for (;;) ::pause();
        }
    }
    // SIGKILL cannot be caught, so the child ends; waitpid then reaps it.
    ~WaitingProcess() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    // A copy would kill and reap the same pid a second time.
    WaitingProcess(const WaitingProcess&) = delete;
    WaitingProcess& operator=(const WaitingProcess&) = delete;

    int64_t Pid() const { return m_pid; }
    uint64_t Started() const { return ProcessStartTime(m_pid).value_or(0); }

private:
    pid_t m_pid;
};

TEST(ProcessStartTime, IsThatOfTheProcessAndNothingForOneThatEnded) {
    const WaitingProcess child;
    const std::optional<uint64_t> own = ProcessStartTime(::getpid());
    ASSERT_TRUE(own.has_value());
    EXPECT_GT(*own, 0u);
    EXPECT_EQ(ProcessStartTime(::getpid()), own);
    ASSERT_TRUE(ProcessStartTime(child.Pid()).has_value());
    // A child forked after this process started cannot have an earlier start time.
    EXPECT_GE(*ProcessStartTime(child.Pid()), *own);
    EXPECT_EQ(ProcessStartTime(EndedProcess()), std::nullopt);
    EXPECT_EQ(ProcessStartTime(0), std::nullopt);
    EXPECT_EQ(ProcessStartTime(-4), std::nullopt);
}

TEST(RemoveStaleRuntimeFiles, RemovesTheFilesOfEndedForeignOrReplacedProcessesOnly) {
    const TemporaryFolder folder;
    const std::string slash = folder.path() + "/";
    const int64_t ended = EndedProcess();
    const WaitingProcess presentation;
    // An editor that was given the process id of a presentation that was killed: the same
    // program, the same id, another start.
    const WaitingProcess editor;
    const uint64_t started = ProcessStartTime(::getpid()).value_or(0);
    // Of the five files written below, only the presentation's and this process's, each with its
    // true start time, are expected to survive.
    WriteRuntimeFile(slash, {"u", "t", ended, "s", started});
    // pid 1 runs, but it is not this program.
    WriteRuntimeFile(slash, {"u", "t", 1, "s", ProcessStartTime(1).value_or(0)});
    WriteRuntimeFile(slash, {"u", "t", editor.Pid(), "s", editor.Started() - 1});
    WriteRuntimeFile(slash, {"u", "t", presentation.Pid(), "s", presentation.Started()});
    WriteRuntimeFile(slash, {"u", "t", ::getpid(), "s", started});
    // Leftover .part files: the one for the ended process is expected to be removed, and the one
    // for the live presentation to be kept.
    for (const int64_t pid : {ended, presentation.Pid()}) {
        QFile(QString::fromStdString(folder.File(RuntimeFileName(pid) + ".part")))
            .open(QIODevice::WriteOnly);
    }
    // A file not named like a runtime file, which must be left alone.
    QFile(QString::fromStdString(folder.File("notes.txt"))).open(QIODevice::WriteOnly);

    RemoveStaleRuntimeFiles(slash);

    const auto name = [](int64_t pid) { return QString::fromStdString(RuntimeFileName(pid)); };
    QStringList expected{"notes.txt", name(::getpid()), name(presentation.Pid()),
                         name(presentation.Pid()) + ".part"};
    // entryList returns names sorted by name, so the expected list is sorted the same way.
    expected.sort();
    EXPECT_EQ(QDir(QString::fromStdString(folder.path())).entryList(QDir::Files, QDir::Name),
              expected);
}

TEST(IsRunningPresentation, NeedsTheProcessItsStartAndThisProgram) {
    const WaitingProcess presentation;
    const int64_t ended = EndedProcess();
    EXPECT_TRUE(IsRunningPresentation(presentation.Pid(), presentation.Started()));
    // A start time off by one, or 0, fails even though the pid is running.
    EXPECT_FALSE(IsRunningPresentation(presentation.Pid(), presentation.Started() + 1));
    EXPECT_FALSE(IsRunningPresentation(presentation.Pid(), 0));
    EXPECT_FALSE(IsRunningPresentation(ended, presentation.Started()));
    // pid 1 fails even with its true start time, because it is not this program.
    EXPECT_FALSE(IsRunningPresentation(1, ProcessStartTime(1).value_or(0)));
    EXPECT_FALSE(IsRunningPresentation(0, 0));
    EXPECT_FALSE(IsRunningPresentation(-4, 1));
}

TEST(ControlRuntimeFolder, IsPrivateToTheUser) {
    const std::string folder = ControlRuntimeFolder();
    // The folder path ends in a slash. The slash is cut off so that lstat reports the folder entry
    // itself rather than following a link to it.
    EXPECT_EQ(ModeOf(folder.substr(0, folder.size() - 1)), mode_t(0700));
}

}  // namespace
