#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "control/presentation_link.h"
#include "editor/remote_control.h"
#include "editor/remote_panel.h"
#include "remote/pairing.h"
#include "remote/remote_options.h"
#include "remote/remote_server.h"
#include "tests/editor/fake_presentation.h"
#include "tests/remote/private_settings.h"

namespace {

using ::testing::HasSubstr;

struct Reply {
    int status = 0;
    QByteArray body;
};

// One request as raw bytes; the reply once the server closes the connection.
Reply Exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return {};
    socket.write(request);
    QByteArray received;
    WaitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    received += socket.readAll();
    Reply reply;
    const QList<QByteArray> words = received.left(received.indexOf("\r\n")).split(' ');
    if (words.size() >= 2) reply.status = words[1].toInt();
    const qsizetype body = received.indexOf("\r\n\r\n");
    if (body >= 0) reply.body = received.mid(body + 4);
    return reply;
}

Reply Request(quint16 port, const QByteArray& method, const QByteArray& path,
              const QByteArray& body = {}) {
    return Exchange(port, method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

Reply Pair(quint16 port, const QString& passcode) {
    return Request(port, "POST", "/api/pair",
                   QJsonDocument(QJsonObject{{"passcode", passcode}}).toJson());
}

QByteArray TokenOf(const Reply& reply) {
    return QJsonDocument::fromJson(reply.body).object().value("token").toString().toLatin1();
}

// A phone's connection to the events.
class TDevice {
public:
    TDevice(quint16 port, const QByteArray& token) {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&m_socket, &QWebSocket::disconnected, [this] {
            closed = true;
            closeCode = m_socket.closeCode();
        });
        m_socket.open(QUrl(QString("ws://127.0.0.1:%1/api/events?token=%2")
                               .arg(port)
                               .arg(QString::fromLatin1(token))));
    }
    void Send(const QJsonObject& command) {
        m_socket.sendTextMessage(QString::fromUtf8(QJsonDocument(command).toJson()));
    }
    bool IsOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The latest message of `type`, empty when none came.
    QJsonObject Latest(const QString& type) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            if (it->value("type").toString() == type) return *it;
        }
        return {};
    }

    std::vector<QJsonObject> messages;
    bool closed = false;
    int closeCode = 0;

private:
    QWebSocket m_socket;
};

class RemoteServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Listen(QHostAddress::LocalHost, 0)); }

    quint16 Port() const { return m_server.Port(); }

    Pairing m_pairing;
    RemoteServer m_server{m_pairing, [](const PresentationState& state) {
                              return QString("words of line %1").arg(state.line);
                          }};
};

TEST_F(RemoteServerTest, AnUnpairedClientGetsNothingButThePairingPage) {
    struct Case {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        int status;
        const char* bodyHas;
    } cases[] = {
        {"GET", "/", {}, 200, "id=\"passcode\""},
        {"GET", "/remote.js", {}, 200, "WebSocket"},
        {"GET", "/remote.css", {}, 200, "prefers-reduced-motion"},
        {"POST", "/", {}, 405, "GET"},
        {"GET", "/api/state", {}, 404, "nothing"},
        {"POST", "/api/command", R"({"command":"pause"})", 404, "nothing"},
        {"GET", "/api/events", {}, 404, "nothing"},
        {"GET", "/../../etc/passwd", {}, 404, "nothing"},
        {"GET", "/index.html/../remote.js", {}, 404, "nothing"},
        {"GET", "/api/pair", {}, 405, "POST"},
        {"POST", "/api/pair", "not json", 400, "passcode"},
        {"POST", "/api/pair", R"({"passcode": 123456})", 400, "passcode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.method + " " + c.path).toStdString());
        const Reply reply = Request(Port(), c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_THAT(reply.body.toStdString(), HasSubstr(c.bodyHas));
    }
    EXPECT_EQ(m_pairing.SessionCount(), 0);
    // Garbage is answered and changes nothing either.
    EXPECT_EQ(Exchange(Port(), QByteArray(20000, 'x')).status, 400);
    EXPECT_EQ(Exchange(Port(), "\x16\x03\x01 hello\r\n\r\n").status, 400);
}

// A site whose name was pointed at this computer reaches neither the page nor pairing.
TEST_F(RemoteServerTest, OnlyThisComputersAddressesAndNameReachThePage) {
    struct Case {
        QByteArray host;
        int status;
    } cases[] = {
        {"127.0.0.1", 200},          {"127.0.0.1:47380", 200},
        {"192.168.1.20:47380", 200}, {"[::1]:47380", 200},
        {"localhost:47380", 200},    {"evil.example", 400},
        {"evil.example:80", 400},    {"", 400},
        {"user@127.0.0.1", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const QByteArray head = "GET / HTTP/1.1\r\nHost: " + c.host + "\r\n\r\n";
        EXPECT_EQ(Exchange(Port(), head).status, c.status);
    }
    // Not even with a session's token.
    const QByteArray token = TokenOf(Pair(Port(), m_pairing.Passcode()));
    ASSERT_FALSE(token.isEmpty());
    QWebSocket socket;
    int messages = 0;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { ++messages; });
    QNetworkRequest request(
        QUrl(QString("ws://127.0.0.1:%1/api/events?token=%2").arg(Port()).arg(QString(token))));
    request.setRawHeader("Host", "evil.example");
    socket.open(request);
    EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(messages, 0);
    TDevice own(Port(), token);
    EXPECT_TRUE(WaitUntil([&] { return !own.Latest("state").isEmpty(); }));
}

TEST_F(RemoteServerTest, EventsWithoutASessionAreClosedAtOnce) {
    const QByteArray foreign = NewSessionToken();
    for (const QByteArray& token : {QByteArray(), QByteArray("x"), foreign}) {
        SCOPED_TRACE(token.constData());
        TDevice device(Port(), token);
        ASSERT_TRUE(WaitUntil([&] { return device.closed; }));
        EXPECT_EQ(device.closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
        EXPECT_TRUE(device.messages.empty());
    }
}

TEST_F(RemoteServerTest, PairedDevicesSteerThePresentationAndStayInStep) {
    TFakePresentation presentation;
    PresentationLink link;
    link.Open({QUrl(presentation.Url()), TFakePresentation::kToken, 1, "/tmp/script.tpt"});
    ASSERT_TRUE(WaitUntil([&] { return link.State().has_value(); }));
    m_server.Follow(&link);

    const Reply paired = Pair(Port(), m_pairing.Passcode());
    ASSERT_EQ(paired.status, 200) << paired.body.toStdString();
    TDevice phone(Port(), TokenOf(paired));
    TDevice tablet(Port(), TokenOf(Pair(Port(), m_pairing.Passcode())));
    for (TDevice* device : {&phone, &tablet}) {
        ASSERT_TRUE(
            WaitUntil([&] { return device->Latest("state").value("presenting").toBool(); }));
    }
    const QJsonObject state = phone.Latest("state");
    EXPECT_EQ(state.value("speed").toDouble(), 60);
    EXPECT_EQ(state.value("readingWords").toString(), "words of line 0");
    EXPECT_FALSE(state.contains("script")) << "no file paths go to a phone";

    // A command goes to the presentation once; its new state reaches both devices.
    phone.Send({{"command", "togglePause"}});
    ASSERT_TRUE(WaitUntil([&] { return !presentation.commands.empty(); }));
    presentation.SetState({{"paused", true}, {"line", 7}});
    for (TDevice* device : {&phone, &tablet}) {
        EXPECT_TRUE(WaitUntil([&] { return device->Latest("state").value("paused").toBool(); }));
        EXPECT_EQ(device->Latest("state").value("readingWords").toString(), "words of line 7");
    }

    // What a phone may not ask, or cannot say, is answered with an error and never relayed.
    struct Refused {
        QJsonObject command;
        const char* error;
    } refused[] = {
        {{{"command", "end"}}, "cannot"},
        {{{"command", "loadScript"}, {"path", "/etc/passwd"}}, "cannot"},
        {{{"command", "speed"}, {"pxPerSecond", 0}}, "between"},
        {{{"command", "format"}}, "format"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.error);
        const std::size_t before = phone.messages.size();
        phone.Send(r.command);
        ASSERT_TRUE(WaitUntil([&] { return phone.messages.size() > before; }));
        EXPECT_THAT(phone.Latest("error").value("error").toString().toStdString(),
                    HasSubstr(r.error));
    }
    EXPECT_EQ(presentation.commands.size(), 1u);
    EXPECT_EQ(presentation.commands.front().value("command").toString(), "togglePause");

    // The presentation ends: the devices stay connected and learn there is none.
    presentation.End();
    EXPECT_TRUE(WaitUntil([&] { return !phone.Latest("state").value("presenting").toBool(); }));
    EXPECT_TRUE(phone.IsOpen());
    const std::size_t before = phone.messages.size();
    phone.Send({{"command", "togglePause"}});
    ASSERT_TRUE(WaitUntil([&] { return phone.messages.size() > before; }));
    EXPECT_THAT(phone.Latest("error").value("error").toString().toStdString(),
                HasSubstr("No presentation"));
}

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool PortAnswers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    WaitUntil([&] {
        return socket.state() != QAbstractSocket::ConnectingState &&
               socket.state() != QAbstractSocket::HostLookupState;
    });
    return socket.state() == QAbstractSocket::ConnectedState;
}

class RemoteControlTest : public ::testing::Test {
protected:
    void TurnOn(bool on) {
        SaveRemoteOptions({.enabled = on, .port = m_port, .address = "127.0.0.1"});
        m_remote.ApplyOptions();
    }
    void SetUp() override { m_remote.Enable(); }

    TPrivateSettings m_settings;
    quint16 m_port = FreePort();
    QWidget m_window;
    RemoteControl m_remote{m_window, {}};
};

TEST_F(RemoteControlTest, NothingAnswersWhileRemoteControlIsOff) {
    EXPECT_FALSE(m_remote.IsServing()) << "off by default";
    TurnOn(false);
    EXPECT_FALSE(PortAnswers(m_port));
    TurnOn(true);
    EXPECT_TRUE(PortAnswers(m_port));
    ASSERT_NE(m_remote.Panel(), nullptr) << "switching on shows the Remote window";
    EXPECT_EQ(m_remote.Panel()->passcode->text().remove(' '), m_remote.Passcode());
    EXPECT_THAT(m_remote.Panel()->addresses->text().toStdString(),
                HasSubstr("http://127.0.0.1:" + std::to_string(m_port) + "/"));
    EXPECT_FALSE(m_remote.Panel()->qrCode->pixmap().isNull());
    TurnOn(false);
    EXPECT_FALSE(PortAnswers(m_port));
}

TEST_F(RemoteControlTest, ATakenPortIsNamedAndTriedAgainWithTheNextApply) {
    auto taken = std::make_unique<QTcpServer>();
    ASSERT_TRUE(taken->listen(QHostAddress::LocalHost, m_port));
    TurnOn(true);
    EXPECT_FALSE(m_remote.IsServing());
    ASSERT_NE(m_remote.Panel(), nullptr);
    EXPECT_THAT(m_remote.Panel()->note->text().toStdString(),
                HasSubstr("could not listen on port " + std::to_string(m_port)));
    EXPECT_TRUE(m_remote.Panel()->passcode->text().isEmpty());

    taken.reset();
    m_remote.ApplyOptions();
    EXPECT_TRUE(m_remote.IsServing());
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 200);
}

TEST_F(RemoteControlTest, ANewPasscodeDropsEveryPairedDevice) {
    TurnOn(true);
    const QByteArray token = TokenOf(Pair(m_port, m_remote.Passcode()));
    ASSERT_FALSE(token.isEmpty());
    TDevice phone(m_port, token);
    ASSERT_TRUE(WaitUntil([&] { return !phone.Latest("state").isEmpty(); }));

    m_remote.Panel()->renew->click();
    ASSERT_TRUE(WaitUntil([&] { return phone.closed; }));
    EXPECT_EQ(phone.closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
    TDevice again(m_port, token);
    ASSERT_TRUE(WaitUntil([&] { return again.closed; }));
    EXPECT_TRUE(again.messages.empty());
    EXPECT_EQ(m_remote.Panel()->passcode->text().remove(' '), m_remote.Passcode());
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 200) << "the new passcode pairs";
}

TEST_F(RemoteControlTest, TheEditorNotesALockedPairing) {
    TurnOn(true);
    const QString wrong =
        QString::number((m_remote.Passcode().toInt() + 1) % 1000000).rightJustified(6, '0');
    for (int i = 1; i < Pairing::kWrongInARowLimit; ++i) EXPECT_EQ(Pair(m_port, wrong).status, 403);
    EXPECT_TRUE(m_remote.Panel()->lockNote->isHidden());
    const Reply locking = Pair(m_port, wrong);
    EXPECT_EQ(locking.status, 429);
    EXPECT_THAT(locking.body.toStdString(), HasSubstr("locked"));
    EXPECT_FALSE(m_remote.Panel()->lockNote->isHidden());
    EXPECT_THAT(m_remote.Panel()->lockNote->text().toStdString(), HasSubstr("locked"));
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 429);
}

}  // namespace
