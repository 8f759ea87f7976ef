#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/system.h"
#include "tests/support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;

// A child that catches the end signals and then either looks at the flag, as the frame loop
// does, or never does (a step that hangs): both end with exit code 0, their file removed.
TEST(EndSignals, EndTheLoopThatLooksAndTheProcessThatDoesNot) {
    for (const bool looks : {true, false}) {
        SCOPED_TRACE(looks ? "the loop looks at the flag" : "the loop never looks");
        const TemporaryFolder folder;
        const std::string file = folder.File("announcement");
        std::ofstream(file) << "x";
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            RemoveFileWhenProcessEnds(file);
            CatchEndSignals(200ms);
            (void)!::write(ready[1], "r", 1);
            for (;;) {
                if (looks && EndSignalled()) EndProcess(0);
            }
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(::kill(child, SIGTERM), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace
