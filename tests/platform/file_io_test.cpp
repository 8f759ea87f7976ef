// The file layer against the file-system cases a user meets: pipes, devices, folders,
// permissions, long names, links and a full disk. Every failure must name the file, leave the
// old content byte for byte and leave no temporary file behind.
#include "platform/file_io.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/system.h"
#include "tests/support/error_in_child.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ContainerEq;
using ::testing::HasSubstr;

constexpr const char* kOriginal = "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

// The new script: longer than any limit the cases set, so a full disk is met half way.
std::string NewScript() {
    std::string script;
    for (int line = 0; line < 200; ++line) script += "a line of the new script\r\n";
    return script;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string BytesOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Root may write where a user may not; the cases run as "nobody" then, as a user would.
struct SavingUser {
    bool dropsPrivileges = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

SavingUser UserWhoSaves() {
    SavingUser user;
    if (geteuid() != 0) return user;
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return user;
    user = {true, nobody->pw_uid, nobody->pw_gid};
    return user;
}

// Runs `act` in a child process as `user` (a file-size limit, when given, applies there
// only), with SIGXFSZ ignored as the program does at start-up. Returns the message of the
// error `act` raised, "" when none, or a description of how the child failed.
std::string MessageInChild(const SavingUser& user, rlim_t sizeLimit,
                           const std::function<void()>& act) {
    return ErrorInChild([&] {
        IgnoreFileSizeSignal();
        if (user.dropsPrivileges &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) {
            throw std::runtime_error("could not become the saving user");
        }
        if (sizeLimit != RLIM_INFINITY) {
            const rlimit limit{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        act();
    });
}

// A test's own temporary folder, with what the cases below need to know of it.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return m_path; }

    // The folder and what is in it become the saving user's own, but for `keptByRoot`.
    void HandOver(const SavingUser& user, const std::vector<std::string>& keptByRoot) const {
        if (!user.dropsPrivileges) return;
        EXPECT_EQ(lchown(m_path.c_str(), user.uid, user.gid), 0) << m_path;
        for (const auto& entry : fs::directory_iterator(m_path)) {
            if (std::ranges::find(keptByRoot, entry.path().filename().string()) != keptByRoot.end())
                continue;
            EXPECT_EQ(lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
        }
    }

    // Every entry with what it holds: "-> x" for a link to x, "(folder)", "(pipe)", or for a file
    // "original" or "new" when it holds kOriginal or NewScript(), else its byte count.
    std::map<std::string, std::string> Entries() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::directory_iterator(m_path)) {
            std::string& content = entries[entry.path().filename()];
            if (entry.is_symlink()) {
                content = "-> " + fs::read_symlink(entry.path()).string();
            } else if (entry.is_directory()) {
                content = "(folder)";
            } else if (entry.is_fifo()) {
                content = "(pipe)";
            } else {
                const std::string bytes = BytesOf(entry.path());
                content = bytes == kOriginal     ? "original"
                          : bytes == NewScript() ? "new"
                                                 : std::to_string(bytes.size()) + " bytes";
            }
        }
        return entries;
    }

private:
    TemporaryFolder m_folder;
    fs::path m_path = m_folder.path();
};

ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

const std::string kLongName = std::string(251, 'n') + ".tpt";

struct WriteCase {
    const char* name;
    // Makes the folder's content as root or the user running the tests; the folder's own mode
    // is set last, by `folderMode`.
    std::function<void(const fs::path& folder)> prepare;
    std::string saveName;  // in the folder
    mode_t folderMode = 0755;
    rlim_t sizeLimit = RLIM_INFINITY;
    std::vector<std::string> keptByRoot = {};  // owned by someone other than the saving user
    const char* error = "";                    // part of the expected message; "" for success
    // Every entry of the folder afterwards, as ScratchFolder::Entries() shows it.
    std::map<std::string, std::string> expected = {};
};

TEST(FileLayer, EachFileSystemCaseEndsAsTheUserExpects) {
    const SavingUser user = UserWhoSaves();
    const std::string saved = NewScript();
    const auto original = [](const char* name) {
        return [name](const fs::path& folder) { WriteBytes(folder / name, kOriginal); };
    };

    const WriteCase cases[] = {
        {"a new file",
         [](const fs::path&) {},
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{"script.tpt", "new"}}},
        {"an existing file",
         original("script.tpt"),
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{"script.tpt", "new"}}},
        {"a named pipe",
         [](const fs::path& folder) { mkfifo((folder / "script.tpt").c_str(), 0644); },
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "not a regular file",
         {{"script.tpt", "(pipe)"}}},
        {"a link to a device",
         [](const fs::path& folder) { fs::create_symlink("/dev/null", folder / "script.tpt"); },
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "not a regular file",
         {{"script.tpt", "-> /dev/null"}}},
        {"a folder",
         [](const fs::path& folder) { fs::create_directory(folder / "script.tpt"); },
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "Is a directory",
         {{"script.tpt", "(folder)"}}},
        {"a read-only file",
         [&](const fs::path& folder) {
             original("script.tpt")(folder);
             chmod((folder / "script.tpt").c_str(), 0444);
         },
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "Permission denied",
         {{"script.tpt", "original"}}},
        {"a new file in a read-only folder",
         [](const fs::path&) {},
         "script.tpt",
         0555,
         RLIM_INFINITY,
         {},
         "Permission denied",
         {}},
        {"a writable file in a read-only folder",
         original("script.tpt"),
         "script.tpt",
         0555,
         RLIM_INFINITY,
         {},
         "",
         {{"script.tpt", "new"}}},
        {"a new file with a 255-byte name",
         [](const fs::path&) {},
         kLongName,
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{kLongName, "new"}}},
        {"an existing file with a 255-byte name",
         original(kLongName.c_str()),
         kLongName,
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{kLongName, "new"}}},
        {"a dangling link",
         [](const fs::path& folder) { fs::create_symlink("talk.tpt", folder / "link.tpt"); },
         "link.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{"link.tpt", "-> talk.tpt"}, {"talk.tpt", "new"}}},
        {"a hard link",
         [&](const fs::path& folder) {
             original("script.tpt")(folder);
             fs::create_hard_link(folder / "script.tpt", folder / "other.tpt");
         },
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {},
         "",
         {{"script.tpt", "new"}, {"other.tpt", "new"}}},
        {"a full disk",
         original("script.tpt"),
         "script.tpt",
         0755,
         1000,
         {},
         "File too large",
         {{"script.tpt", "original"}}},
        {"a full disk under a hard link",
         [&](const fs::path& folder) {
             original("script.tpt")(folder);
             fs::create_hard_link(folder / "script.tpt", folder / "other.tpt");
         },
         "script.tpt",
         0755,
         1000,
         {},
         "File too large",
         {{"script.tpt", "original"}, {"other.tpt", "original"}}},
        {"a full disk in a read-only folder",
         original("script.tpt"),
         "script.tpt",
         0555,
         1000,
         {},
         "File too large",
         {{"script.tpt", "original"}}},
        {"a file of another user",
         original("script.tpt"),
         "script.tpt",
         0755,
         RLIM_INFINITY,
         {"script.tpt"},
         "Permission denied",
         {{"script.tpt", "original"}}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.keptByRoot.empty() && !user.dropsPrivileges) continue;  // needs a second user
        const ScratchFolder folder;
        ASSERT_FALSE(folder.path().empty());
        c.prepare(folder.path());
        folder.HandOver(user, c.keptByRoot);
        chmod(folder.path().c_str(), c.folderMode);

        const std::string path = (folder.path() / c.saveName).string();
        const std::string message =
            MessageInChild(user, c.sizeLimit, [&] { WriteFileAtomically(path, saved); });
        if (*c.error == '\0') {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_THAT(message, HasSubstr("\"" + path + "\""));
            EXPECT_THAT(message, HasSubstr(c.error));
        }
        EXPECT_THAT(folder.Entries(), ContainerEq(c.expected));
    }
}

TEST(FileLayer, SavingKeepsTheModeAndTheOtherNamesOfTheFile) {
    const ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    WriteBytes(folder / "script.tpt", kOriginal);
    chmod((folder / "script.tpt").c_str(), 0640);
    fs::create_symlink("script.tpt", folder / "link.tpt");
    WriteFileAtomically((folder / "link.tpt").string(), "new\r\n");
    EXPECT_EQ(fs::status(folder / "script.tpt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(folder / "link.tpt"));
    EXPECT_EQ(BytesOf(folder / "link.tpt"), "new\r\n");

    // Written in place, the hard-linked file stays one file.
    fs::create_hard_link(folder / "script.tpt", folder / "other.tpt");
    const ino_t inode = InodeOf(folder / "script.tpt");
    WriteFileAtomically((folder / "other.tpt").string(), "shorter\r\n");
    EXPECT_EQ(InodeOf(folder / "script.tpt"), inode);
    EXPECT_EQ(fs::hard_link_count(folder / "script.tpt"), 2u);
    EXPECT_EQ(BytesOf(folder / "script.tpt"), "shorter\r\n");
}

// A file over the size limit is refused, with its name, before it is read into memory; a file
// of exactly the limit is read whole.
TEST(FileLayer, ReadingRefusesAFileOverTheSizeLimit) {
    const ScratchFolder scratch;
    const fs::path path = scratch.path() / "big.tpt";
    for (const std::size_t size : {kMaxFileSize + 1, kMaxFileSize}) {
        SCOPED_TRACE(size);
        std::ofstream{path};
        fs::resize_file(path, size);  // sparse: no disk space needed
        if (size == kMaxFileSize) {
            EXPECT_EQ(ReadWholeFile(path.string()).size(), kMaxFileSize);
            continue;
        }
        try {
            ReadWholeFile(path.string());
            ADD_FAILURE() << "read a file over the limit";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + path.string() + "\""));
            EXPECT_THAT(error.what(), HasSubstr(std::strerror(EFBIG)));
        }
    }
}

// An administrator saving over a user's script leaves it the user's, owner and group alike.
TEST(FileLayer, SavingOverAFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only an administrator may give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const ScratchFolder scratch;
    const fs::path path = scratch.path() / "script.tpt";
    WriteBytes(path, kOriginal);
    ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

    WriteFileAtomically(path.string(), "new\r\n");

    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, nobody->pw_uid);
    EXPECT_EQ(info.st_gid, nobody->pw_gid);
    EXPECT_EQ(BytesOf(path), "new\r\n");
}

TEST(FileLayer, ReadingRefusesWhatIsNotARegularFileWithoutWaiting) {
    const ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    mkfifo((folder / "pipe.tpt").c_str(), 0644);
    fs::create_directory(folder / "folder.tpt");
    const std::string cases[] = {(folder / "pipe.tpt").string(), "/dev/zero",
                                 (folder / "folder.tpt").string(),
                                 (folder / "missing.tpt").string()};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "read without an error";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("Cannot open file \"" + path + "\""));
        }
    }
}

}  // namespace

namespace {

std::vector<fs::path> SaveCopiesIn(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(kSaveCopyPrefix)) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

void MakeOld(const fs::path& path) {
    const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - kStraySaveCopySeconds - 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << path;
}

// An editor killed while it saves a long script leaves its copy beside the script: readable by
// its owner alone, and gone after the next save in that folder. A copy another save is writing
// at that moment stays.
TEST(FileLayer, AKilledSaveLeavesNoStrayCopyAfterTheNextSave) {
    const ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    WriteBytes(folder / "talk.tpt", kOriginal);
    ::chmod((folder / "talk.tpt").c_str(), 0644);
    const pid_t saver = ::fork();
    if (saver == 0) {
        const std::string script(48 * 1024 * 1024, 'x');
        for (;;) WriteFileAtomically((folder / "talk.tpt").string(), script);
    }
    const auto appeared = [&] { return !SaveCopiesIn(folder).empty(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!appeared() && std::chrono::steady_clock::now() < deadline) {
    }
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    const std::vector<fs::path> strays = SaveCopiesIn(folder);
    ASSERT_EQ(strays.size(), 1u) << "the saver never began a save";
    EXPECT_EQ(fs::status(strays[0]).permissions() & fs::perms::mask, fs::perms(0600));

    // A save of this process in progress, and a copy of an earlier version (no process in its
    // name) from before the last few minutes.
    const fs::path inProgress =
        folder / (std::string(kSaveCopyPrefix) + std::to_string(::getpid()) + "-Abc123");
    const fs::path earlier = folder / (std::string(kSaveCopyPrefix) + "Xyz789");
    WriteBytes(inProgress, "half");
    WriteBytes(earlier, "old");
    MakeOld(earlier);

    WriteFileAtomically((folder / "notes.tpt").string(), "new\r\n");
    EXPECT_THAT(SaveCopiesIn(folder), ::testing::ElementsAre(inProgress));
    EXPECT_EQ(fs::status(folder / "talk.tpt").permissions() & fs::perms::mask, fs::perms(0644));
}

}  // namespace
