/*
 * Tests reading and writing script files on disk, each test in a fresh temporary folder. Reading
 * must give the same lines whatever the line-break style, and writing must end every line with CR
 * LF and replace the old content. A write through a symbolic link must change the target and keep
 * the link. Both a failed read and a failed write must throw an error that quotes the path, and a
 * failed write must leave the old bytes and no extra entry in the folder.
 */
#include "script/script_file.h"

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/file_io.h"
#include "tests/support/error_in_child.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ScriptFileTest : public ::testing::Test {
protected:
    // Stops the test at once if the temporary folder came back without a path.
    void SetUp() override { ASSERT_FALSE(m_temporary.path().empty()); }

    std::string PathOf(const std::string& name) const { return m_temporary.File(name); }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, so the bytes are flushed and the file closed when this
        // statement ends, before any code under test opens the file.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string BytesOf(const std::string& name) const {
        std::ifstream file(PathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::size_t EntryCount() const {
        // Counts the entries in the folder, so an expected count of 1 shows a write left no other
        // file next to the script.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), {}));
    }

    TemporaryFolder m_temporary;
    // This member must stay declared after m_temporary, because members are built in declaration
    // order and this one reads the folder's path.
    fs::path m_folder = m_temporary.path();
};

TEST_F(ScriptFileTest, ReadsEveryLineBreakStyleAlike) {
    // The same four lines in three styles, with a blank third line; the CR LF copy has no break
    // after "last", so a missing final break must still yield that line.
    WriteBytes("crlf.tpt", "0\r\n16777215\r\n\r\nlast");
    WriteBytes("lf.tpt", "0\n16777215\n\nlast\n");
    WriteBytes("cr.tpt", "0\r16777215\r\rlast\r");
    for (const char* name : {"crlf.tpt", "lf.tpt", "cr.tpt"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(ReadScriptFile(PathOf(name)), ElementsAre("0", "16777215", "", "last"));
    }
}

TEST_F(ScriptFileTest, WritesCrLfAfterEveryLineAndReplacesTheFile) {
    // The old content is longer than the new, so any leftover tail would show up in the bytes
    // compared below.
    WriteBytes("script.tpt", "an older and much longer content than the new one\r\n");
    WriteScriptFile(PathOf("script.tpt"), {"1", "", "two"});
    EXPECT_EQ(BytesOf("script.tpt"), "1\r\n\r\ntwo\r\n");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(ScriptFileTest, WritingThroughALinkReplacesTheTarget) {
    WriteBytes("target.tpt", "old\r\n");
    fs::create_symlink(PathOf("target.tpt"), PathOf("link.tpt"));
    WriteScriptFile(PathOf("link.tpt"), {"new"});
    // The link must still be a link afterwards, not a regular file put in its place.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.tpt")));
    EXPECT_EQ(BytesOf("target.tpt"), "new\r\n");
}

TEST_F(ScriptFileTest, ReadErrorsNameTheFile) {
    // A missing file and a folder both fail to read as a script, and each message must hold the
    // path in double quotes.
    fs::create_directory(PathOf("folder.tpt"));
    for (const std::string& path : {PathOf("missing.tpt"), PathOf("folder.tpt")}) {
        SCOPED_TRACE(path);
        try {
            ReadScriptFile(path);
            FAIL() << "no error";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), HasSubstr("\"" + path + "\""));
        }
    }
}

TEST_F(ScriptFileTest, AFailedWriteLeavesTheOldFileAndNamesTheFile) {
    const std::string original = "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    WriteBytes("script.tpt", original);
    const std::string path = PathOf("script.tpt");
    const StringList bigScript(1000, "a line of the new script that will not fit");

    // The disk "fills up" half way through the write.
    const std::string fullDisk = ErrorInChild([&] {
        // A write past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default; ignoring
        // it makes the write fail with an error instead, which the child can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is 100 bytes, soft and hard, while the new script is 1000 lines of 44 bytes
        // each with CR LF, so the write fails well before it ends.
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        WriteScriptFile(path, bigScript);
    });
    EXPECT_THAT(fullDisk, HasSubstr("\"" + path + "\""));

    // A folder the user may not write to; root may write anywhere, so the child drops to nobody.
    chmod(path.c_str(), 0644);
    // The file itself stays writable to its owner; only the folder loses write permission, and the
    // write is still expected to fail.
    chmod(m_folder.c_str(), 0555);
    const std::string readOnly = ErrorInChild([&] {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group is changed first, because after setuid gives up root the process could no
            // longer change it; if there is no "nobody" user the child stays root.
            if (nobody != nullptr && setgid(nobody->pw_gid) == 0) (void)!setuid(nobody->pw_uid);
        }
        WriteScriptFile(path, {"new"});
    });
    EXPECT_THAT(readOnly, HasSubstr("\"" + path + "\""));

    // Neither failed write may have touched the original bytes or left another entry behind.
    EXPECT_EQ(BytesOf("script.tpt"), original);
    EXPECT_EQ(EntryCount(), 1u);
}

}  // namespace
