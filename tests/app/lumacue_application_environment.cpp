// The program's own application object for a test program, made before its first test and ended
// after its last; it installs the translations of the session's language as the program does.
#include <gtest/gtest.h>

#include <memory>

#include "app/lumacue_application.h"

namespace {

class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "lumacue";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<LumacueApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<LumacueApplication> m_application;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
