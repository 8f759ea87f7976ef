// The user's settings file is opened only when it is a regular file.
#include "platform/program_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "script/presentation_options.h"
#include "tests/support/error_in_child.h"
#include "tests/support/temporary_folder.h"

namespace {

// Opening a named pipe blocks until a writer comes, which never happens: the program must start
// with defaults instead, and a choice made in the session still holds until it ends.
TEST(ProgramSettings, ASettingsFileThatIsNoRegularFileGivesDefaultsAndBlocksNothing) {
    struct Case {
        const char* kind;
        void (*make)(const std::string& path);
    } cases[] = {
        {"named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TemporaryFolder config;
        std::filesystem::create_directory(config.File("Lumacue Pro"));
        c.make(config.File("Lumacue Pro/Lumacue Pro.conf"));

        const std::string error = ErrorInChild([&] {
            // A child stuck in open() is ended by the alarm, and the test fails on its signal.
            alarm(30);
            setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            PresentationOptions options = LoadPresentationOptions();
            if (!(options == PresentationOptions{})) throw std::runtime_error("not the defaults");
            options.readingCue = true;
            SavePresentationOptions(options);
            if (!LoadPresentationOptions().readingCue) {
                throw std::runtime_error("the choice made in this session was lost");
            }
        });
        EXPECT_EQ(error, "");
    }
}

}  // namespace
