#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// Widget tests need one QApplication for the whole test program.
class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // Without any display the widgets still work, drawn off screen, on a full HD screen
        // as under CTest.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LUMACUE_OFFSCREEN_SCREEN);
        }
        static int argc = 1;
        static char name[] = "lumacue_editor_test";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
