#include <gtest/gtest.h>

#include <QRect>
#include <vector>

#include "editor/operator/operator_bar_place.h"

namespace {

// The editor as it opens, centred: on full HD with room on every side, on a small laptop screen
// with little room on either side and none above or below.
constexpr QRect kFullHd{0, 0, 1920, 1080};
constexpr QRect kFullHdEditor{503, 159, 914, 761};
constexpr QRect kLaptop{0, 0, 1366, 768};
constexpr QRect kLaptopEditor{226, 3, 914, 761};

TEST(OperatorBarPlace, BesideTheEditorWhereThereIsRoom) {
    struct Case {
        const char* name;
        QRect available;
        QRect editor;
        QSize bar;
        QPoint expected;
    } cases[] = {
        {"right, level with the top", kFullHd, kFullHdEditor, {230, 600}, {1421, 159}},
        {"right, held on the screen", kFullHd, {503, 700, 914, 300}, {230, 600}, {1421, 480}},
        {"left when the right has no room", kFullHd, {1000, 159, 914, 761}, {230, 600}, {766, 159}},
        {"below when neither side has room",
         kFullHd,
         {100, 100, 1720, 700},
         {600, 200},
         {100, 804}},
        {"above when nothing else has room", kFullHd, {100, 300, 1720, 700}, {600, 200}, {100, 96}},
        {"right on a laptop, just", kLaptop, kLaptopEditor, {220, 700}, {1144, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint place = OperatorBarPlace(c.available, c.editor, {}, c.bar);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(c.available.contains(QRect(place, c.bar)));
        EXPECT_FALSE(QRect(place, c.bar).intersects(c.editor));
    }
}

// No room beside the editor: over it where it covers no control, else covering the least,
// always wholly on the screen.
TEST(OperatorBarPlace, OverTheEditorOnlyWhereItHidesNoControl) {
    const std::vector<QRect> controls = {
        {226, 3, 914, 32},     // title bar
        {250, 50, 650, 700},   // the text
        {940, 50, 180, 400},   // settings
        {940, 600, 180, 150},  // scroll group
    };
    const QSize bar(300, 140);
    const QPoint place = OperatorBarPlace(kLaptop, kLaptopEditor, controls, bar);
    const QRect placed(place, bar);
    EXPECT_TRUE(kLaptop.contains(placed));
    for (const QRect& control : controls) EXPECT_FALSE(placed.intersects(control));

    const std::vector<QRect> everywhere = {{0, 0, 1366, 400}, {0, 400, 1366, 368}};
    const QRect forced(OperatorBarPlace(kLaptop, kLaptopEditor, everywhere, bar), bar);
    EXPECT_TRUE(kLaptop.contains(forced));
}

TEST(OperatorBarPlace, HeldOnScreenMovesAsLittleAsNeeded) {
    struct Case {
        QPoint place;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {100, 100}},
        {{-50, 100}, {0, 100}},
        {{1800, 900}, {1690, 480}},
        {{3000, -20}, {1690, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place.x() << "," << c.place.y());
        EXPECT_EQ(HeldOnScreen(c.place, {230, 600}, kFullHd), c.expected);
    }
}

}  // namespace
