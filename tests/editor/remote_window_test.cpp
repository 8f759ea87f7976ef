// The Remote window tells the truth about where the phone page can be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QTcpServer>
#include <QWidget>

#include "control/presentation_state.h"
#include "editor/remote/remote_control.h"
#include "editor/remote/remote_panel.h"
#include "remote/remote_options.h"
#include "tests/remote/private_settings.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A port nothing listens on at the moment.
quint16 FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

RemoteControl& EnabledRemoteControl(QWidget& window) {
    auto* remote = new RemoteControl(window, [](const PresentationState&) { return QString(); });
    remote->Enable();
    return *remote;
}

// Listening on this computer only, the page opens in no phone: the window says so and shows no
// code for a phone to scan.
TEST(RemoteWindow, ThisComputerOnlyShowsNoCodeForAPhone) {
    const TPrivateSettings settings;
    const quint16 port = FreePort();
    ASSERT_NE(port, 0);
    SaveRemoteOptions({.enabled = true, .port = port, .address = "127.0.0.1"});
    QWidget window;
    const RemoteControl& remote = EnabledRemoteControl(window);
    ASSERT_TRUE(remote.IsServing());
    ASSERT_NE(remote.Panel(), nullptr);
    const RemotePanel& panel = *remote.Panel();
    const std::string note = panel.note->text().toStdString();
    EXPECT_THAT(note, HasSubstr("this computer only"));
    EXPECT_THAT(note, Not(HasSubstr("On a phone or tablet on the same network")));
    EXPECT_FALSE(panel.qrCode->isVisibleTo(&panel));
    EXPECT_TRUE(panel.qrCode->pixmap().isNull());
    EXPECT_THAT(panel.addresses->text().toStdString(),
                HasSubstr("127.0.0.1:" + std::to_string(port)));
}

// A port another program holds: the window says what to do about it.
TEST(RemoteWindow, ATakenPortSaysToPickAnother) {
    struct Case {
        const char* name;
        QString address;
        QHostAddress taken;
    } cases[] = {
        {"every network", "", QHostAddress::Any},
        {"this computer only", "127.0.0.1", QHostAddress::LocalHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPrivateSettings settings;
        QTcpServer other;
        ASSERT_TRUE(other.listen(c.taken, 0));
        SaveRemoteOptions({.enabled = true, .port = other.serverPort(), .address = c.address});
        QWidget window;
        const RemoteControl& remote = EnabledRemoteControl(window);
        EXPECT_FALSE(remote.IsServing());
        ASSERT_NE(remote.Panel(), nullptr);
        const RemotePanel& panel = *remote.Panel();
        EXPECT_THAT(panel.note->text().toStdString(),
                    HasSubstr("pick another port in Presentation options"));
        EXPECT_FALSE(panel.qrCode->isVisibleTo(&panel));
    }
}

}  // namespace
