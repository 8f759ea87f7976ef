// The output screen and the reading cue as the user's options choose them, on a real (virtual)
// X display. Xvfb offers one screen, so the tests hand in a screen list of their own.
#include <QImage>

#include "tests/presenter/qt_test_application.h"
#include "tests/support/child_process.h"

#include <GL/freeglut.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "presenter/presentation.h"
#include "presenter/presentation_options.h"
#include "presenter/presenter.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const OutputScreen kPrimary{"Screen-1", 0, 0, 1920, 1080, true};
const OutputScreen kGlass{"Glass-2", 300, 200, 800, 600, false};
const OutputScreen kLeft{"Left-3", -1024, 100, 1024, 768, false};  // left of the primary

struct WindowArea {
    int x, y, width, height;
    bool operator==(const WindowArea&) const = default;
};

void PrintTo(const WindowArea& area, std::ostream* out) {
    *out << area.x << "," << area.y << " " << area.width << "x" << area.height;
}

WindowArea CurrentWindowArea() {
    glutMainLoopEvent();
    return {glutGet(GLUT_WINDOW_X), glutGet(GLUT_WINDOW_Y), glutGet(GLUT_WINDOW_WIDTH),
            glutGet(GLUT_WINDOW_HEIGHT)};
}

// Opens the window of `presentation` as the presentation does, on the screen the options
// choose.
WindowArea OpenOn(Presentation& presentation, const PresentationOptions& options,
                  std::string& note) {
    TestApplication();
    testing::internal::CaptureStderr();
    const OutputScreen screen =
        ApplyPresentationOptions(presentation, options, {kPrimary, kGlass, kLeft});
    note = testing::internal::GetCapturedStderr();
    OpenPresentationWindow(presentation);
    glutDisplayFunc([] {});
    const WindowArea wanted{screen.x, screen.y, screen.width, screen.height};
    WaitUntil([&] { return CurrentWindowArea() == wanted; }, std::chrono::milliseconds(20000));
    return CurrentWindowArea();
}

TEST(OutputScreenWindow, ASecondaryScreenGetsAWindowOverItsArea) {
    struct Case {
        const char* screen;
        WindowArea expected;
    } cases[] = {{"Glass-2", {300, 200, 800, 600}}, {"Left-3", {-1024, 100, 1024, 768}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Presentation presentation;
        std::string note;
        EXPECT_EQ(OpenOn(presentation, {c.screen, false, 33}, note), c.expected);
        EXPECT_THAT(note, IsEmpty());
        ClosePresentationWindow(presentation.window);
    }
}

TEST(OutputScreenWindow, AScreenThatIsNotConnectedFallsBackToThePrimaryWithANote) {
    Presentation presentation;
    std::string note;
    EXPECT_EQ(OpenOn(presentation, {"Projector-9", false, 33}, note),
              (WindowArea{0, 0, 1920, 1080}));
    EXPECT_THAT(note, HasSubstr("\"Projector-9\" is not connected"));
    ClosePresentationWindow(presentation.window);
}

TEST(OutputScreenWindow, TheReadingCueFollowsTheOptions) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        Presentation presentation;  // white text on black
        std::string note;
        OpenOn(presentation, {"", shown, 50}, note);
        BuildLineTiles(presentation, presentation.ScriptSettings, StringList{});
        RenderFrame(presentation);
        glFinish();
        glReadBuffer(GL_BACK);
        // A column through the cue: the middle of the screen's height, just inside the left edge.
        std::vector<uint8_t> column(4 * 200);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(12, 1080 / 2 - 100, 1, 200, GL_RGBA, GL_UNSIGNED_BYTE, column.data());
        int white = 0;
        for (std::size_t i = 0; i < column.size(); i += 4) {
            if (column[i] == 255 && column[i + 1] == 255 && column[i + 2] == 255) ++white;
        }
        if (shown) {
            EXPECT_GT(white, 10);
        } else {
            EXPECT_EQ(white, 0);
        }
        FreeLineTiles(presentation);
        FreeOverlays(presentation.overlays);
        ClosePresentationWindow(presentation.window);
    }
}

}  // namespace
