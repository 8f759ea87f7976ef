// Where the program keeps the files it writes for the user.
#include "platform/desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QByteArray>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/temporary_folder.h"

namespace {

// Sets an environment variable while it lives and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value)
        : m_name(name), m_kept(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, QByteArray::fromStdString(value));
    }
    ~ScopedVariable() {
        if (m_wasSet) {
            qputenv(m_name, m_kept);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    const char* m_name;
    QByteArray m_kept;
    bool m_wasSet;
};

// The data folder is made when missing; when it cannot be made, the user's private runtime
// folder takes its place, never a shared one.
TEST(LocalDataFolder, IsMadeWhenMissingAndFallsBackToThePrivateRuntimeFolder) {
    TemporaryFolder home;
    const std::string runtime = home.File("runtime");
    std::filesystem::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    std::ofstream(home.File("a file")) << "not a folder";
    const ScopedVariable runtimeDir("XDG_RUNTIME_DIR", runtime);

    struct Case {
        const char* name;
        std::string dataHome;
        std::string expected;
    } cases[] = {
        {"missing, made", home.File("new/data"), home.File("new/data") + "/"},
        {"existing", home.File("new/data"), home.File("new/data") + "/"},
        {"cannot be made", home.File("a file/data"), runtime + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(LocalDataFolder(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    }
}

// With neither folder usable there is nowhere private to write: the error names the data
// folder, and nothing falls back to the file system's root.
TEST(LocalDataFolder, NeitherFolderUsableIsAnErrorNamingTheDataFolder) {
    TemporaryFolder home;
    std::ofstream(home.File("a file")) << "not a folder";
    const ScopedVariable dataHome("XDG_DATA_HOME", home.File("a file/data"));
    const ScopedVariable runtimeDir("XDG_RUNTIME_DIR", home.File("a file/runtime"));
    // Where Qt looks for a runtime folder of its own when XDG_RUNTIME_DIR is unusable.
    const ScopedVariable temporary("TMPDIR", home.File("a file"));

    try {
        const std::string folder = LocalDataFolder();
        ADD_FAILURE() << "a folder was given: " << folder;
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(home.File("a file/data")));
    }
}

}  // namespace
