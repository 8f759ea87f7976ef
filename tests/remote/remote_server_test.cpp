/*
 * Drives the remote control's HTTP and WebSocket server over real local sockets. Exchange writes
 * raw request bytes and reads until the server closes, so each request gets exactly one reply;
 * Request, Pair and PairFrom build on it, and TDevice stands in for a paired phone on the events
 * WebSocket. RemoteServerTest runs a server with its own Pairing. RemoteControlTest drives the
 * editor-side RemoteControl, which saves options, applies them and shows the Remote panel. The
 * tests cover unpaired access, host and origin checks, relayed commands and state, translation, a
 * connection flood and the port lifecycle.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <time.h>

#include "control/presentation_link.h"
#include "editor/remote/remote_control.h"
#include "editor/remote/remote_panel.h"
#include "remote/page_language.h"
#include "remote/pairing.h"
#include "remote/remote_options.h"
#include "remote/remote_server.h"
#include "tests/editor/fake_presentation.h"
#include "tests/remote/private_settings.h"
#include "tests/support/connection_flood.h"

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
    // A port that does not connect yields status 0 and an empty body.
    if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return {};
    socket.write(request);
    QByteArray received;
    // Reads while waiting as well as after, so bytes that arrive before the close are kept.
    WaitUntil([&] {
        received += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
    received += socket.readAll();
    Reply reply;
    // The status is the second word of the first line, 200 from "HTTP/1.1 200 OK"; the body is
    // everything after the first blank line.
    const QList<QByteArray> words = received.left(received.indexOf("\r\n")).split(' ');
    if (words.size() >= 2) reply.status = words[1].toInt();
    const qsizetype body = received.indexOf("\r\n\r\n");
    if (body >= 0) reply.body = received.mid(body + 4);
    return reply;
}

// As the page sends them: a body is JSON.
Reply Request(quint16 port, const QByteArray& method, const QByteArray& path,
              const QByteArray& body = {}) {
    // Content-Length always matches the body, zero when it is empty, so the server never waits for
    // more bytes.
    return Exchange(port, method + " " + path +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

Reply Pair(quint16 port, const QString& passcode) {
    return Request(port, "POST", "/api/pair",
                   QJsonDocument(QJsonObject{{"passcode", passcode}}).toJson());
}

QByteArray TokenOf(const Reply& reply) {
    // Empty when the reply has no "token" string, as happens for any failed pairing.
    return QJsonDocument::fromJson(reply.body).object().value("token").toString().toLatin1();
}

// A phone's connection to the events.
class TDevice {
public:
    // The token travels in the query string; the socket opens asynchronously, so callers wait on
    // messages or on closed.
    TDevice(quint16 port, const QByteArray& token) {
        QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&m_socket, &QWebSocket::disconnected, [this] {
            closed = true;
            // Taken when the disconnect arrives, as the code the server closed with.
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
        // Searches from the newest message backward.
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
    // Port 0 lets the system pick a free port, read back through Port().
    void SetUp() override { ASSERT_TRUE(m_server.Listen(QHostAddress::LocalHost, 0)); }

    quint16 Port() const { return m_server.Port(); }

    Pairing m_pairing;
    // The reading words name the state's line, so a test can tell which state the server answered
    // from.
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
    // Paths under /api answer 404 for unpaired clients, as does any path containing "..". A wrong
    // method answers 405 and names the allowed one. A pairing body that is not JSON, or whose
    // passcode is not a string, answers 400.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.method + " " + c.path).toStdString());
        const Reply reply = Request(Port(), c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_THAT(reply.body.toStdString(), HasSubstr(c.bodyHas));
    }
    // None of these requests paired anything.
    EXPECT_EQ(m_pairing.SessionCount(), 0);
    // Garbage is answered and changes nothing either.
    EXPECT_EQ(Exchange(Port(), QByteArray(20000, 'x')).status, 400);
    // Bytes that are not HTTP, whether a 20000-byte line or a binary opening, still get an answer
    // of 400 and a closed connection.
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
    // Address literals, with or without a port, and localhost pass; any other name, an empty Host
    // and one with a user part get 400.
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
    // The token is valid but the Host is foreign, so the socket is closed before any message
    // arrives.
    request.setRawHeader("Host", "evil.example");
    socket.open(request);
    EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(messages, 0);
    // The same token with the right Host receives the state.
    TDevice own(Port(), token);
    EXPECT_TRUE(WaitUntil([&] { return !own.Latest("state").isEmpty(); }));
}

TEST_F(RemoteServerTest, EventsWithoutASessionAreClosedAtOnce) {
    const QByteArray foreign = NewSessionToken();
    // Missing, malformed, and well-formed but never issued tokens are all refused the same way.
    for (const QByteArray& token : {QByteArray(), QByteArray("x"), foreign}) {
        SCOPED_TRACE(token.constData());
        TDevice device(Port(), token);
        ASSERT_TRUE(WaitUntil([&] { return device.closed; }));
        // Policy violated is the close code for a refused session.
        EXPECT_EQ(device.closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
        EXPECT_TRUE(device.messages.empty());
    }
}

TEST_F(RemoteServerTest, PairedDevicesSteerThePresentationAndStayInStep) {
    TFakePresentation presentation;
    PresentationLink link;
    // Connects to a fake presentation and waits for its first state before Follow, so the server
    // has something to relay.
    link.Open({QUrl(presentation.Url()), TFakePresentation::kToken, 1, "/tmp/script.tpt"});
    ASSERT_TRUE(WaitUntil([&] { return link.State().has_value(); }));
    m_server.Follow(&link);

    const Reply paired = Pair(Port(), m_pairing.Passcode());
    ASSERT_EQ(paired.status, 200) << paired.body.toStdString();
    TDevice phone(Port(), TokenOf(paired));
    TDevice tablet(Port(), TokenOf(Pair(Port(), m_pairing.Passcode())));
    for (TDevice* device : {&phone, &tablet}) {
        // Each device must be sent the presenting state on its own.
        ASSERT_TRUE(
            WaitUntil([&] { return device->Latest("state").value("presenting").toBool(); }));
    }
    const QJsonObject state = phone.Latest("state");
    EXPECT_EQ(state.value("speed").toDouble(), 60);
    EXPECT_EQ(state.value("readingWords").toString(), "words of line 0");
    EXPECT_FALSE(state.contains("script")) << "no file paths go to a phone";

    // A command goes to the presentation once; its new state reaches both devices.
    phone.Send({{"command", "pause"}});
    // The pause reaches the fake presentation, and the state it then publishes must reach both
    // devices, not only the sender.
    ASSERT_TRUE(WaitUntil([&] { return !presentation.commands.empty(); }));
    // Voice follow that lost its microphone paused the text: the phone learns why.
    const QJsonObject voice{
        {"on", true}, {"status", "unavailable"}, {"problem", "The microphone stopped recording."}};
    presentation.SetState({{"paused", true}, {"line", 7}, {"voice", voice}});
    for (TDevice* device : {&phone, &tablet}) {
        EXPECT_TRUE(WaitUntil([&] { return device->Latest("state").value("paused").toBool(); }));
        EXPECT_EQ(device->Latest("state").value("readingWords").toString(), "words of line 7");
        const QJsonObject relayed = device->Latest("state").value("voice").toObject();
        EXPECT_EQ(relayed.value("status").toString(), "unavailable");
        EXPECT_EQ(relayed.value("problem").toString(), "The microphone stopped recording.");
    }

    // What a phone may not ask, or cannot say, is answered with an error and never relayed.
    struct Refused {
        QJsonObject command;
        const char* error;
    } refused[] = {
        {{{"command", "end"}}, "cannot"},
        {{{"command", "loadScript"}, {"path", "/etc/passwd"}}, "cannot"},
        // Two phones switching over at once would cancel each other: a phone says what it wants.
        {{{"command", "togglePause"}}, "cannot"},
        {{{"command", "toggleBlank"}}, "cannot"},
        {{{"command", "speed"}, {"pxPerSecond", 0}}, "between"},
        {{{"command", "format"}}, "format"},
    };
    // Each refused command must bring a new message, an error, to the sender alone.
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.error);
        const std::size_t before = phone.messages.size();
        phone.Send(r.command);
        ASSERT_TRUE(WaitUntil([&] { return phone.messages.size() > before; }));
        EXPECT_THAT(phone.Latest("error").value("error").toString().toStdString(),
                    HasSubstr(r.error));
    }
    // Only the first pause reached the presentation, so none of the refused commands was relayed.
    EXPECT_EQ(presentation.commands.size(), 1u);
    EXPECT_EQ(presentation.commands.front().value("command").toString(), "pause");

    // The presentation ends: the devices stay connected and learn there is none.
    presentation.End();
    // After the end the devices keep their sockets and are told presenting is false; a command
    // then gets an error rather than a closed connection.
    EXPECT_TRUE(WaitUntil([&] { return !phone.Latest("state").value("presenting").toBool(); }));
    EXPECT_TRUE(phone.IsOpen());
    const std::size_t before = phone.messages.size();
    phone.Send({{"command", "resume"}});
    ASSERT_TRUE(WaitUntil([&] { return phone.messages.size() > before; }));
    EXPECT_THAT(phone.Latest("error").value("error").toString().toStdString(),
                HasSubstr("No presentation"));
}

Reply PairFrom(quint16 port, const QByteArray& headers, const QByteArray& body) {
    // Host carries the port, as a browser sends it, and the caller's headers come before
    // Content-Length.
    return Exchange(port, "POST /api/pair HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                              "\r\n" + headers + "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// Another site open in the phone's browser may post to the page's server without asking first
// (a form, a no-cors fetch): that must not count as a wrong passcode, or any site could keep
// pairing locked.
TEST_F(RemoteServerTest, PairingTakesOnlyJsonFromThePageItself) {
    const QByteArray own = "http://127.0.0.1:" + QByteArray::number(Port());
    // A well-formed passcode that is never the right one, built as in the pairing tests.
    const QByteArray wrong = R"({"passcode":")" +
                             QString::number((m_pairing.Passcode().toInt() + 1) % 1000000)
                                 .rightJustified(6, '0')
                                 .toLatin1() +
                             R"("})";
    struct Case {
        const char* name;
        QByteArray headers;
        int status;
    } cases[] = {
        {"text/plain from another page",
         "Origin: http://127.0.0.1:8000\r\nContent-Type: text/plain;charset=UTF-8\r\n", 403},
        {"JSON from another page",
         "Origin: http://evil.example\r\nContent-Type: application/json\r\n", 403},
        {"JSON from a sandboxed page", "Origin: null\r\nContent-Type: application/json\r\n", 403},
        {"text/plain from the page", "Origin: " + own + "\r\nContent-Type: text/plain\r\n", 415},
        {"a form", "Content-Type: application/x-www-form-urlencoded\r\n", 415},
        {"no type at all", "", 415},
    };
    // Two rounds send twelve wrong passcodes, more than the five that lock pairing, so had they
    // been counted the check below would find a lock.
    for (int round = 0; round < 2; ++round) {
        // Another page's Origin gets 403 whatever the type, and the page's own Origin or no Origin
        // without a JSON type gets 415, so none of them reaches the passcode check.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(PairFrom(Port(), c.headers, wrong).status, c.status);
        }
    }
    EXPECT_FALSE(m_pairing.LockedFor().has_value()) << "pairing was locked by other pages";
    const QByteArray right = R"({"passcode":")" + m_pairing.Passcode().toLatin1() + R"("})";
    // JSON from the page's own origin, or with no Origin and a charset parameter, pairs.
    for (const QByteArray& headers :
         {"Origin: " + own + "\r\nContent-Type: application/json\r\n",
          QByteArray("Content-Type: application/json; charset=utf-8\r\n")}) {
        SCOPED_TRACE(headers.toStdString());
        const Reply paired = PairFrom(Port(), headers, right);
        EXPECT_EQ(paired.status, 200) << paired.body.toStdString();
    }
}

TEST_F(RemoteServerTest, AWebSocketFromAnotherPageIsRefusedEvenWithAToken) {
    const QByteArray token = TokenOf(Pair(Port(), m_pairing.Passcode()));
    ASSERT_FALSE(token.isEmpty());
    const QUrl events(
        QString("ws://127.0.0.1:%1/api/events?token=%2").arg(Port()).arg(QString(token)));
    // Each foreign origin, including the opaque "null", must fail the handshake itself, so
    // connected never fires.
    for (const QByteArray& origin : {QByteArray("http://127.0.0.1:8000"), QByteArray("null"),
                                     QByteArray("http://evil.example")}) {
        SCOPED_TRACE(origin.toStdString());
        QWebSocket socket;
        int messages = 0;
        bool connected = false;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { ++messages; });
        QObject::connect(&socket, &QWebSocket::connected, [&] { connected = true; });
        QNetworkRequest request(events);
        request.setRawHeader("Origin", origin);
        socket.open(request);
        EXPECT_TRUE(WaitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_FALSE(connected) << "the handshake was not refused";
        EXPECT_EQ(messages, 0);
    }
    // The page's own origin, as a browser opening the page sends it.
    QWebSocket socket;
    int messages = 0;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { ++messages; });
    QNetworkRequest request(events);
    // The Origin is exactly the scheme, address and port the page is served from.
    request.setRawHeader("Origin", "http://127.0.0.1:" + QByteArray::number(Port()));
    socket.open(request);
    EXPECT_TRUE(WaitUntil([&] { return messages > 0; }));
}

// The page speaks the phone's language, from the program's own translation.
TEST_F(RemoteServerTest, ThePageSpeaksThePhonesLanguage) {
    // The first language the program has texts for wins, in the order given, so "fr-FR, de" falls
    // through to German; with no known language, or no header, the page is in English.
    struct Case {
        QByteArray acceptLanguage;
        const char* language;
        const char* pair;  // the button's text
    } cases[] = {
        {"de-DE,de;q=0.9,en;q=0.8", "de", "Koppeln"},
        {"fr-FR, de;q=0.5", "de", "Koppeln"},
        {"en-GB,de;q=0.5", "en", "Pair"},
        {"fr", "en", "Pair"},
        {"", "en", "Pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acceptLanguage.toStdString());
        const Reply page = Exchange(
            Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: " + c.acceptLanguage +
                        "\r\n\r\n");
        ASSERT_EQ(page.status, 200);
        EXPECT_THAT(page.body.toStdString(),
                    HasSubstr("<html lang=\"" + std::string(c.language) + "\">"));
        // The page carries its texts as JSON inside a script element; this cuts out the element's
        // content and parses it.
        const qsizetype start =
            page.body.indexOf("<script id=\"texts\" type=\"application/json\">");
        ASSERT_GE(start, 0);
        const qsizetype from = page.body.indexOf('>', start) + 1;
        const QJsonObject texts =
            QJsonDocument::fromJson(
                page.body.mid(from, page.body.indexOf("</script>", from) - from))
                .object();
        EXPECT_EQ(texts.value("Pair").toString().toStdString(), c.pair);
    }
    // The server's own answers too: a wrong passcode from a German phone.
    const Reply wrong = PairFrom(
        Port(), "Accept-Language: de\r\nContent-Type: application/json\r\n", R"({"passcode":"x"})");
    // A wrong passcode answers 403, and its message comes in the phone's language.
    EXPECT_EQ(wrong.status, 403);
    EXPECT_THAT(QString::fromUtf8(wrong.body).toStdString(), HasSubstr("Code, den der Editor"));
    EXPECT_THAT(QString::fromUtf8(wrong.body).toStdString(),
                ::testing::Not(HasSubstr("editor shows")));
}

// Every text the page shows is one the translation holds: what index.html names with data-text
// and data-label, and what remote.js names with t('...').
TEST(RemotePage, EveryTextOfThePageIsTranslatable) {
    const QStringList known = PageTextSources();
    QStringList used;
    for (const char* resource : {":/remote/index.html", ":/remote/remote.js"}) {
        QFile file(resource);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << resource;
        const QString text = QString::fromUtf8(file.readAll());
        // The page's files write their texts plainly: no escapes, no quotes inside.
        static const QRegularExpression named(
            QStringLiteral(R"re(data-(?:text|label)="([^"]*)"|\bt\('([^']*)')re"));
        // Group 1 holds a data-text or data-label value and group 2 a t('...') argument; each
        // match sets only one of them.
        for (const QRegularExpressionMatch& match : named.globalMatch(text)) {
            used << (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        }
    }
    // Finding more than 30 shows the pattern still matches the files, so the check below tests
    // something real.
    ASSERT_GT(used.size(), 30);
    for (const QString& source : used) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_TRUE(known.contains(source));
    }
}

// Gives the CPU seconds this thread has used, read from the POSIX per-thread clock.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A device on the network holds ~70 connections with half requests, opening a new one whenever
// one is closed: the page still loads, a paired phone reconnects within 2 s, and the editor's
// window (this thread) stays under 10 % busy.
TEST_F(RemoteServerTest, AFloodFromAnotherDeviceShutsNobodyOut) {
    const QByteArray token = TokenOf(Pair(Port(), m_pairing.Passcode()));
    ASSERT_FALSE(token.isEmpty());
    // The flood comes from another loopback address, so it looks like a different device.
    ConnectionFlood flood({.port = Port(), .source = "127.0.0.2", .count = 70});
    // 140 opened while 70 are held means at least 70 were closed and replaced.
    ASSERT_TRUE(WaitUntil([&] { return flood.Opened() >= 140; }));

    int loaded = 0;
    // Twenty page loads in a row while the flood holds its connections.
    for (int i = 0; i < 20; ++i) loaded += Request(Port(), "GET", "/").status == 200 ? 1 : 0;
    EXPECT_EQ(loaded, 20);

    QElapsedTimer reconnecting;
    reconnecting.start();
    TDevice phone(Port(), token);
    // Waits for either the state or a close, so a refused phone fails at once instead of waiting
    // out the full time.
    ASSERT_TRUE(WaitUntil([&] { return !phone.Latest("state").isEmpty() || phone.closed; }));
    EXPECT_FALSE(phone.closed);
    const qint64 reconnected = reconnecting.elapsed();
    EXPECT_LT(reconnected, 2000) << "the phone took " << reconnected << " ms";

    // The editor's thread, only running its event loop, while the flood goes on.
    const double before = ThreadSeconds();
    QElapsedTimer window;
    window.start();
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // CPU time over wall time: 0.3 s of CPU during the 5 s window comes to 6 %.
    const double busy = (ThreadSeconds() - before) / (double(window.elapsed()) / 1000.0);
    EXPECT_LT(busy, 0.10) << "the editor's thread was " << busy * 100 << " % busy";
    std::printf("Under the flood: the editor's thread %.1f %% busy, a phone back in %lld ms\n",
                busy * 100, static_cast<long long>(reconnected));
    // More than 140 opened by now shows the flood kept going through the measured window.
    EXPECT_GT(flood.Opened(), 140) << "the flood went on";
}

// The probe is destroyed on return, which frees the port for the test to use.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool PortAnswers(quint16 port) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    // Waits until the connection attempt settles, whichever way it goes.
    WaitUntil([&] {
        return socket.state() != QAbstractSocket::ConnectingState &&
               socket.state() != QAbstractSocket::HostLookupState;
    });
    return socket.state() == QAbstractSocket::ConnectedState;
}

class RemoteControlTest : public ::testing::Test {
protected:
    void TurnOn(bool on) {
        // Saving alone changes nothing; the options take effect through ApplyOptions.
        SaveRemoteOptions({.enabled = on, .port = m_port, .address = "127.0.0.1"});
        m_remote.ApplyOptions();
    }
    void SetUp() override { m_remote.Enable(); }

    // Declared first, so the settings are private before RemoteControl reads any; members are
    // built in declaration order, which also builds m_window before m_remote, which takes it by
    // reference.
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
    // The panel groups the passcode with spaces; with the spaces removed it equals the passcode.
    EXPECT_EQ(m_remote.Panel()->passcode->text().remove(' '), m_remote.Passcode());
    EXPECT_THAT(m_remote.Panel()->addresses->text().toStdString(),
                HasSubstr("http://127.0.0.1:" + std::to_string(m_port) + "/"));
    // A page reachable only through loopback gets no QR code.
    EXPECT_TRUE(m_remote.Panel()->qrCode->pixmap().isNull())
        << "a page reachable on this computer only has no code for a phone";
    TurnOn(false);
    EXPECT_FALSE(PortAnswers(m_port));
}

TEST_F(RemoteControlTest, ATakenPortIsNamedAndTriedAgainWithTheNextApply) {
    auto taken = std::make_unique<QTcpServer>();
    // Holding the port with another listener makes the server's listen fail.
    ASSERT_TRUE(taken->listen(QHostAddress::LocalHost, m_port));
    TurnOn(true);
    EXPECT_FALSE(m_remote.IsServing());
    ASSERT_NE(m_remote.Panel(), nullptr);
    EXPECT_THAT(m_remote.Panel()->note->text().toStdString(),
                HasSubstr("could not listen on port " + std::to_string(m_port)));
    // No passcode is shown while nothing listens.
    EXPECT_TRUE(m_remote.Panel()->passcode->text().isEmpty());

    taken.reset();
    // Applying again with unchanged options retries the listen.
    m_remote.ApplyOptions();
    EXPECT_TRUE(m_remote.IsServing());
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 200);
}

TEST_F(RemoteControlTest, ThePasscodeAsTheWindowShowsItPairs) {
    TurnOn(true);
    const QString shown = m_remote.Panel()->passcode->text();
    // The shown form has spaces, and the server strips blanks, so it pairs exactly as typed.
    ASSERT_TRUE(shown.contains(' ')) << shown.toStdString();
    EXPECT_EQ(Pair(m_port, shown).status, 200) << shown.toStdString();
}

TEST_F(RemoteControlTest, ANewPasscodeDropsEveryPairedDevice) {
    TurnOn(true);
    const QByteArray token = TokenOf(Pair(m_port, m_remote.Passcode()));
    ASSERT_FALSE(token.isEmpty());
    TDevice phone(m_port, token);
    ASSERT_TRUE(WaitUntil([&] { return !phone.Latest("state").isEmpty(); }));

    // Renewing closes connected devices with the policy code and voids their tokens.
    m_remote.Panel()->renew->click();
    ASSERT_TRUE(WaitUntil([&] { return phone.closed; }));
    EXPECT_EQ(phone.closeCode, int(QWebSocketProtocol::CloseCodePolicyViolated));
    TDevice again(m_port, token);
    ASSERT_TRUE(WaitUntil([&] { return again.closed; }));
    EXPECT_TRUE(again.messages.empty());
    // The panel now shows the renewed passcode.
    EXPECT_EQ(m_remote.Panel()->passcode->text().remove(' '), m_remote.Passcode());
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 200) << "the new passcode pairs";
}

TEST_F(RemoteControlTest, TheEditorNotesALockedPairing) {
    TurnOn(true);
    const QString wrong =
        QString::number((m_remote.Passcode().toInt() + 1) % 1000000).rightJustified(6, '0');
    // One short of the limit: each wrong try is answered 403 and no lock is noted yet.
    for (int i = 1; i < Pairing::kWrongInARowLimit; ++i) EXPECT_EQ(Pair(m_port, wrong).status, 403);
    EXPECT_TRUE(m_remote.Panel()->lockNote->isHidden());
    // The try that reaches the limit is answered 429, and the panel notes the lock.
    const Reply locking = Pair(m_port, wrong);
    EXPECT_EQ(locking.status, 429);
    EXPECT_THAT(locking.body.toStdString(), HasSubstr("locked"));
    EXPECT_FALSE(m_remote.Panel()->lockNote->isHidden());
    EXPECT_THAT(m_remote.Panel()->lockNote->text().toStdString(), HasSubstr("locked"));
    // While locked, even the right passcode gets 429.
    EXPECT_EQ(Pair(m_port, m_remote.Passcode()).status, 429);
}

}  // namespace
