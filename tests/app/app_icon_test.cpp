// The application's window icon is the installed icon, embedded at every size the desktop uses,
// and the application names its desktop entry so the desktop can match windows to the menu, and
// its version, the one the package and its documents carry.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <memory>

#include "app/app_icon.h"
#include "app/lumacue_application.h"

namespace {

TEST(AppIcon, HoldsAPictureForEverySizeTheDesktopUses) {
    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int side : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(sizes.contains(QSize(side, side)));
        EXPECT_EQ(icon.pixmap(side).size(), QSize(side, side));
    }
}

TEST(AppIcon, ShowsScriptLinesAndTheReadingMarkerOnADarkScreen) {
    // Points of the 256-pixel picture (its source is a 256-unit SVG).
    const QImage picture = MakeAppIcon().pixmap(256).toImage();
    const struct {
        const char* what;
        QPoint at;
        QColor expected;
    } points[] = {
        {"first line", {100, 59}, QColor(0xf0, 0xf0, 0xf0)},
        {"marker", {20, 101}, QColor(0xe0, 0x30, 0x30)},
        {"screen between lines", {128, 130}, QColor(0x20, 0x24, 0x2c)},
        {"corner outside the screen", {2, 2}, QColor(0, 0, 0, 0)},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.what);
        const QColor actual = picture.pixelColor(point.at);
        EXPECT_NEAR(actual.red(), point.expected.red(), 12);
        EXPECT_NEAR(actual.green(), point.expected.green(), 12);
        EXPECT_NEAR(actual.blue(), point.expected.blue(), 12);
        EXPECT_NEAR(actual.alpha(), point.expected.alpha(), 12);
    }
}

TEST(AppIcon, ApplicationNamesItsDesktopEntry) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), LUMACUE_APP_ID);
}

TEST(AppIcon, ApplicationCarriesTheProjectVersion) {
    EXPECT_EQ(QCoreApplication::applicationVersion(), LUMACUE_VERSION);
}

}  // namespace
