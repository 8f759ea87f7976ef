/*
 * Checks ChooseOutputScreen against a table of screen lists and wanted names: an exact name match
 * wins, otherwise the screen marked primary is taken, and a note is expected only when a wanted
 * name was not found.
 */
#include "platform/output_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

const OutputScreen kLaptop{"eDP-1", 0, 0, 1920, 1080, true};
const OutputScreen kGlass{"HDMI-1", 1920, 0, 1280, 720, false};
// A screen left of the primary has a negative x, and it must still be found by its name.
const OutputScreen kSide{"DP-2", -1024, 200, 1024, 768, false};

TEST(ChooseOutputScreen, TakesTheNamedScreenOrFallsBackToThePrimary) {
    struct Case {
        const char* name;
        std::vector<OutputScreen> screens;
        std::string wanted;
        // With none marked primary, the expected screen is the first one listed with its last
        // field turned true; with no screens, it is a default OutputScreen.
        OutputScreen expected;
        bool noted;
    } cases[] = {
        {"primary by default", {kGlass, kLaptop, kSide}, "", kLaptop, false},
        {"named secondary", {kLaptop, kGlass, kSide}, "HDMI-1", kGlass, false},
        {"named left of the primary", {kLaptop, kGlass, kSide}, "DP-2", kSide, false},
        {"named primary", {kLaptop, kGlass}, "eDP-1", kLaptop, false},
        {"not connected", {kGlass, kLaptop}, "VGA-1", kLaptop, true},
        {"names are exact", {kLaptop, kGlass}, "hdmi-1", kLaptop, true},
        {"none marked primary", {kSide, kGlass}, "", {"DP-2", -1024, 200, 1024, 768, true}, false},
        {"no screens", {}, "", OutputScreen{}, false},
        {"no screens, one wanted", {}, "HDMI-1", OutputScreen{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenChoice choice = ChooseOutputScreen(c.screens, c.wanted);
        EXPECT_EQ(choice.screen, c.expected);
        // The note quotes the wanted name and says the primary screen was taken instead.
        if (c.noted) {
            EXPECT_THAT(choice.note, HasSubstr("\"" + c.wanted + "\" is not connected"));
            EXPECT_THAT(choice.note, HasSubstr("primary screen"));
        } else {
            EXPECT_THAT(choice.note, IsEmpty());
        }
    }
}

}  // namespace
