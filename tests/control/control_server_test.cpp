#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "control/control_channel.h"
#include "presenter/core/scroll_control.h"
#include "tests/support/connection_flood.h"
#include "tests/support/temporary_folder.h"

// Failures name the text rather than its UTF-16 units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using namespace std::chrono_literals;

// Generous: a loaded machine may be slow, and a test waits for a condition, never for a time.
constexpr int kDeadlineMilliseconds = 60'000;
// Passed to ApplyAction as the content and screen heights; the toEnd case expects the position to
// land on kContentHeight, 100000.
constexpr int64_t kContentHeight = 100'000;
constexpr int32_t kScreenHeight = 1000;
constexpr char kScriptPath[] = "/shows/opening.tpt";

// One QCoreApplication serves every test in the process; its argument count and array are static
// because the application keeps referring to them for as long as it lives.
QCoreApplication& Application() {
    static int argumentCount = 1;
    static char name[] = "control_server_test";
    static char* arguments[] = {name, nullptr};
    static QCoreApplication application(argumentCount, arguments);
    return application;
}

// StandInFrameLoop
// What the presentation's frame loop does with the hub, on a thread of its own: take the
// commands, apply them to a scroll state with the same core the keys use, publish the state.
// The scroll moves on by itself unless paused, as a presentation's does.
class StandInFrameLoop {
public:
    // The thread starts in the constructor body, so the flags, mutex and vectors, which have
    // in-class initialisers, are ready before Run first reads them.
    explicit StandInFrameLoop(std::shared_ptr<ControlHub> hub) : m_hub(std::move(hub)) {
        m_thread = std::thread([this] { Run(); });
    }
    // Run checks m_stop once per iteration, so the join waits for at most one more frame and its 5
    // ms sleep.
    ~StandInFrameLoop() {
        m_stop = true;
        m_thread.join();
    }
    // While stalled, the loop takes no commands (a frame that takes long).
    void Stall(bool stalled) { m_stalled = stalled; }
    // Returns a copy taken under the lock, so a test can inspect it while the loop thread keeps
    // appending.
    std::vector<Action> Applied() {
        const std::lock_guard lock(m_mutex);
        return m_applied;
    }
    // The scriptRevision of each script it was given.
    std::vector<int64_t> Revisions() {
        const std::lock_guard lock(m_mutex);
        return m_revisions;
    }

private:
    // The scroll state is local to the loop thread; other threads only see it through what is
    // published to the hub.
    void Run() {
        ScrollState scroll;
        scroll.Speed = 100;
        PresentationState state;
        state.script = kScriptPath;
        while (!m_stop) {
            std::vector<CommandOutcome> outcomes;
            // While stalled, commands stay queued in the hub, yet the loop still publishes frames,
            // so the state keeps moving.
            if (!m_stalled) {
                // Each iteration drains every command queued since the last one, and each gets an
                // outcome carrying its id.
                for (QueuedCommand& command : m_hub->TakeCommands()) {
                    CommandOutcome outcome{command.id, std::nullopt};
                    const ActionOutcome done =
                        ApplyAction(scroll, command.action, kContentHeight, kScreenHeight);
                    {
                        const std::lock_guard lock(m_mutex);
                        m_applied.push_back(command.action);
                        // A revision is recorded only when ApplyAction reports a loaded script, so
                        // the Revisions list holds one entry per applied loadScript.
                        if (done == ActionOutcome::kLoadScript) {
                            m_revisions.push_back(command.scriptRevision);
                            state.scriptRevision = command.scriptRevision;
                        }
                    }
                    outcomes.push_back(outcome);
                }
            }
            // Moves one unit per iteration, about 200 per second at a 5 ms sleep, unless paused or
            // blanked; this keeps the state changing for the event-rate test.
            if (!scroll.Paused && !scroll.Blank) scroll.ScrollPosition += 1;
            state.position = scroll.ScrollPosition;
            state.speed = scroll.Speed;
            state.paused = scroll.Paused;
            state.blank = scroll.Blank;
            state.direction = scroll.Direction;
            // The frame counter is what SetUp waits on to know a first state was published.
            ++state.frames;
            // Outcomes go out with the state of the same frame, so a waiting HTTP reply can carry
            // the state after its command; the list is empty on frames with no commands.
            m_hub->Publish(state, std::move(outcomes));
            std::this_thread::sleep_for(5ms);
        }
    }

    std::shared_ptr<ControlHub> m_hub;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_stalled = false;
    std::mutex m_mutex;
    std::vector<Action> m_applied;
    std::vector<int64_t> m_revisions;
};

// The status, head and JSON body of one reply; status stays 0 when the status line cannot be read.
struct HttpReply {
    int status = 0;
    QByteArray head;
    QJsonObject json;
};

class ControlServerTest : public ::testing::Test {
protected:
    // Creates the shared application before any Qt socket is made.
    void SetUp() override {
        Application();
        ControlChannel::Settings settings;
        settings.scriptPath = kScriptPath;
        settings.folder = m_folder.path() + "/";
        // The loader throws for any path containing "missing", which gives the tests a script the
        // channel must refuse with the loader's message.
        settings.loader = [](const std::string& path) {
            if (path.find("missing") != std::string::npos) {
                throw std::runtime_error("Cannot open \"" + path + "\".");
            }
            return LoadedScript{};
        };
        m_channel = std::make_unique<ControlChannel>(m_hub, std::move(settings));
        // The port is read back from the channel's URL, since the channel chooses it.
        m_port = quint16(QUrl(QString::fromStdString(m_channel->Url())).port());
        // The first state is published before any client comes.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_hub->State().frames > 0; }, kDeadlineMilliseconds));
    }

    // Sends `raw` as it is and reads until the server closes the connection.
    HttpReply Raw(const QByteArray& raw) {
        // Uses EXPECT rather than ASSERT because a fatal assertion cannot return from a function
        // with a value.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        EXPECT_TRUE(socket.waitForConnected(kDeadlineMilliseconds));
        socket.write(raw);
        socket.waitForBytesWritten(kDeadlineMilliseconds);
        QByteArray received;
        // The server closing the connection marks the end of a reply; the loop also stops if
        // nothing arrives within the deadline.
        while (socket.state() == QAbstractSocket::ConnectedState &&
               socket.waitForReadyRead(kDeadlineMilliseconds)) {
            received += socket.readAll();
        }
        // Picks up bytes that arrived together with the close.
        received += socket.readAll();
        HttpReply reply;
        const qsizetype end = received.indexOf("\r\n\r\n");
        reply.head = received.left(end);
        const QList<QByteArray> statusLine = reply.head.split('\n').value(0).split(' ');
        // The status is the second word of the first line: "HTTP/1.1 401 Unauthorized" gives 401.
        reply.status = statusLine.value(1).toInt();
        reply.json = QJsonDocument::fromJson(received.mid(end + 4)).object();
        return reply;
    }

    // The token argument "valid" sends the channel's real token, an empty one sends no
    // Authorization header, and anything else is sent verbatim as the header's value.
    HttpReply Request(const QByteArray& method, const QByteArray& path, const QByteArray& body = {},
                      const QByteArray& token = "valid") {
        QByteArray raw = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (token == "valid") {
            raw +=
                "Authorization: Bearer " + QByteArray::fromStdString(m_channel->Token()) + "\r\n";
        } else if (!token.isEmpty()) {
            raw += "Authorization: " + token + "\r\n";
        }
        // Only POST gets a Content-Length, so GET requests carry no body.
        if (method == "POST") raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return Raw(raw + "\r\n" + body);
    }

    HttpReply Command(const QByteArray& json) { return Request("POST", "/api/command", json); }

    // Declaration order matters: m_frameLoop is built from m_hub, so the hub must come first, and
    // the channel, declared last, is destroyed first, before the loop thread is joined.
    std::shared_ptr<ControlHub> m_hub = std::make_shared<ControlHub>();
    StandInFrameLoop m_frameLoop{m_hub};
    TemporaryFolder m_folder;
    std::unique_ptr<ControlChannel> m_channel;
    quint16 m_port = 0;
};

TEST_F(ControlServerTest, RefusesEveryRequestWithoutTheTokenAndChangesNothing) {
    const QByteArray token = QByteArray::fromStdString(m_channel->Token());
    // The cut-short case takes 63 characters, so the token is expected to be 64 characters long;
    // each variant differs from the valid header by a single change.
    const QByteArray wrong[] = {
        "",                                // none
        "Bearer",                          // empty
        "Bearer " + token.left(63),        // one digit short
        "Bearer " + token.left(63) + "x",  // last digit wrong
        "Bearer " + token + "0",           // one digit more
        "Basic " + token,                  // another scheme
        "Bearer " + token.toUpper(),       // another token
    };
    for (const QByteArray& authorization : wrong) {
        SCOPED_TRACE(authorization.toStdString());
        // Each wrong header is tried on a read, a command and an unknown path; all three must
        // answer 401 before routing, so even the unknown path is not 404.
        for (const auto& [method, path, body] :
             {std::tuple<QByteArray, QByteArray, QByteArray>{"GET", "/api/state", ""},
              {"POST", "/api/command", R"({"command":"pause"})"},
              {"GET", "/nowhere", ""}}) {
            const HttpReply reply = Request(method, path, body, authorization);
            EXPECT_EQ(reply.status, 401);
            EXPECT_FALSE(reply.json.value("error").toString().isEmpty());
            // A refused request must not leak the state either.
            EXPECT_FALSE(reply.json.contains("position"));
        }
    }
    // A token in the query is for WebSocket clients, which cannot set headers.
    EXPECT_EQ(Raw("GET /api/state?token=" + token + " HTTP/1.1\r\n\r\n").status, 401);
    // Nothing reached the frame loop, so the pause posted with each wrong header never took
    // effect.
    EXPECT_TRUE(m_frameLoop.Applied().empty());
    EXPECT_FALSE(m_hub->State().paused);
}

TEST_F(ControlServerTest, GivesTheStateAndCarriesOutCommandsBeforeReplying) {
    const HttpReply state = Request("GET", "/api/state");
    ASSERT_EQ(state.status, 200);
    EXPECT_TRUE(state.head.contains("Content-Type: application/json"));
    EXPECT_EQ(state.json.value("script").toString(), kScriptPath);
    EXPECT_EQ(state.json.value("speed").toDouble(), 100);
    EXPECT_EQ(state.json.value("paused").toBool(), false);
    EXPECT_TRUE(state.json.value("remainingSeconds").isNull());

    struct Case {
        QByteArray command;
        const char* field;
        QJsonValue expected;
    } cases[] = {
        {R"({"command":"pause"})", "paused", true},
        {R"({"command":"resume"})", "paused", false},
        {R"({"command":"togglePause"})", "paused", true},
        {R"({"command":"speed","pxPerSecond":250})", "speed", 250},
        {R"({"command":"faster"})", "speed", 275},
        {R"({"command":"slower"})", "speed", 250},
        {R"({"command":"direction","direction":-1})", "direction", -1},
        {R"({"command":"blank"})", "blank", true},
        {R"({"command":"unblank"})", "blank", false},
        {R"({"command":"goTo","position":5000})", "position", 5000},
        {R"({"command":"toStart"})", "position", 0},
        {R"({"command":"toEnd"})", "position", double(kContentHeight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        const HttpReply reply = Command(c.command);
        ASSERT_EQ(reply.status, 200) << reply.json.value("error").toString().toStdString();
        // The reply is the state once the command took effect, not before.
        EXPECT_EQ(reply.json.value(c.field), c.expected);
    }
    // Every case reached the frame loop exactly once, with none dropped or repeated.
    EXPECT_EQ(m_frameLoop.Applied().size(), std::size(cases));
}

// A script takes the frame loop seconds to lay out when it is long: the client hears at once
// that it is being applied, and which revision of the state shows it, even while the frame loop
// is in a long frame.
TEST_F(ControlServerTest, AScriptIsAcceptedAtOnceWithTheRevisionThatShowsIt) {
    // With the loop stalled, a pause would time out, as the 503 test shows; loadScript must still
    // be answered at once with 202.
    m_frameLoop.Stall(true);
    const QByteArray commands[] = {
        R"({"command":"loadScript","path":"/shows/edited.tpt","paragraph":2,"paragraphOffset":4})",
        R"({"command":"loadScript","path":"/shows/edited again.tpt"})"};
    // Revisions count from 1 for accepted scripts, so the first command gets 1 and the second gets
    // 2.
    for (int revision = 1; revision <= 2; ++revision) {
        const HttpReply reply = Command(commands[revision - 1]);
        ASSERT_EQ(reply.status, 202) << reply.json.value("error").toString().toStdString();
        EXPECT_EQ(reply.json.value("status").toString(), "accepted, applying");
        EXPECT_EQ(reply.json.value("scriptRevision").toDouble(), revision);
    }
    // A script the loader refuses is no revision.
    EXPECT_EQ(Command(R"({"command":"loadScript","path":"/shows/missing.tpt"})").status, 400);
    m_frameLoop.Stall(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_frameLoop.Applied().size() == 2; }, kDeadlineMilliseconds));
    const std::vector<Action> applied = m_frameLoop.Applied();
    EXPECT_EQ(applied[0].path, "/shows/edited.tpt");
    // The paragraph and paragraphOffset fields of the request become the anchor {2, 4}.
    EXPECT_EQ(applied[0].anchor, (ScriptAnchor{2, 4}));
    EXPECT_EQ(applied[1].path, "/shows/edited again.tpt");
    EXPECT_EQ(m_frameLoop.Revisions(), (std::vector<int64_t>{1, 2}));
    // Sending a script again after the refused one gets 3, which confirms the refusal consumed no
    // number.
    const HttpReply third = Command(commands[0]);
    EXPECT_EQ(third.status, 202);
    EXPECT_EQ(third.json.value("scriptRevision").toDouble(), 3);
}

TEST_F(ControlServerTest, BadRequestsGetAClearErrorAndChangeNothing) {
    struct Case {
        // Split at the space into method and path, which Request completes with the version, Host
        // and token.
        QByteArray raw;  // after the authorised request line and token
        int status;
        const char* error;
    } cases[] = {
        {"POST /api/command", 400, "There is no command \"jump\"."},
        {"POST /api/command", 400, "\"pxPerSecond\" must be a number."},
        {"POST /api/command", 400, "\"pxPerSecond\" must be between 1 and 2000."},
        {"POST /api/command", 400, "The command must be a JSON object."},
        {"POST /api/command", 400, "Cannot open \"/shows/missing.tpt\"."},
        {"GET /api/command", 405, "Commands are sent with POST."},
        {"POST /api/state", 405, "/api/state is read with GET."},
        {"GET /api", 404, nullptr},
        {"GET /api/events", 400, "/api/events is a WebSocket."},
    };
    // Matched to the cases by index, so both arrays must keep the same length and order.
    const QByteArray bodies[] = {R"({"command":"jump"})",
                                 R"({"command":"speed","pxPerSecond":"fast"})",
                                 R"({"command":"speed","pxPerSecond":5000})",
                                 R"(["pause"])",
                                 R"({"command":"loadScript","path":"/shows/missing.tpt"})",
                                 "",
                                 "",
                                 "",
                                 ""};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw.toStdString() + " " + bodies[i].toStdString());
        const QList<QByteArray> parts = c.raw.split(' ');
        const HttpReply reply = Request(parts[0], parts[1], bodies[i]);
        EXPECT_EQ(reply.status, c.status);
        if (c.error != nullptr) {
            EXPECT_EQ(reply.json.value("error").toString(), c.error);
        }
        // Every refusal carries an error text, including the 404 whose wording is not fixed.
        EXPECT_FALSE(reply.json.value("error").toString().isEmpty());
    }
    EXPECT_TRUE(m_frameLoop.Applied().empty());
}

TEST_F(ControlServerTest, RefusesLargeAndEndlessBodiesWithoutReadingThem) {
    const QByteArray authorization =
        "Authorization: Bearer " + QByteArray::fromStdString(m_channel->Token()) + "\r\n";
    // Declared and sent: 10 MB of garbage.
    const QByteArray huge(10 * 1024 * 1024, 'x');
    HttpReply reply = Raw("POST /api/command HTTP/1.1\r\n" + authorization +
                          "Content-Length: " + QByteArray::number(huge.size()) + "\r\n\r\n" + huge);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("error").toString(), "The request's body is larger than 64 KiB.");
    // One byte over the limit.
    reply = Command(QByteArray(64 * 1024 + 1, ' '));
    EXPECT_EQ(reply.status, 400);
    // Chunked: the length is not known in advance.
    reply = Raw("POST /api/command HTTP/1.1\r\n" + authorization +
                "Transfer-Encoding: chunked\r\n\r\n10000000\r\n");
    EXPECT_EQ(reply.status, 400);
    // A head that never ends.
    reply = Raw("GET /api/state HTTP/1.1\r\n" + authorization +
                "X-Fill: " + QByteArray(10 * 1024 * 1024, 'y'));
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("error").toString(), "The request's head is too large.");
    // Bytes that are no HTTP at all.
    QByteArray garbage;
    // Builds 4096 bytes spread over all byte values, which cannot parse as a request line.
    for (int i = 0; i < 4096; ++i) garbage += char((i * 7919) % 256);
    reply = Raw(garbage + "\r\n\r\n");
    EXPECT_EQ(reply.status, 400);
    EXPECT_TRUE(m_frameLoop.Applied().empty());
    // After all of these the server still answers an ordinary request, so none of them left it
    // stuck.
    EXPECT_EQ(Request("GET", "/api/state").status, 200);
}

// Reads what the server sends until it closes the connection.
QByteArray ReadToTheEnd(QTcpSocket& socket) {
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState &&
           socket.waitForReadyRead(kDeadlineMilliseconds)) {
        received += socket.readAll();
    }
    return received + socket.readAll();
}

TEST_F(ControlServerTest, AHalfRequestIsCutOffAndOthersAreServedMeanwhile) {
    const QByteArray authorization =
        "Authorization: Bearer " + QByteArray::fromStdString(m_channel->Token()) + "\r\n";
    struct Case {
        const char* name;
        QByteArray half;
        const char* answer;
    } cases[] = {
        // The owner's body may take its time; a stranger's head may not.
        {"a body that stops",
         "POST /api/command HTTP/1.1\r\n" + authorization + "Content-Length: 100\r\n\r\n{\"comm",
         "HTTP/1.1 408"},
        {"a head that stops", "POST /api/command HTTP/1.1\r\nContent-Le", "HTTP/1.1 408"},
        // Without the token the body is not waited for.
        {"a body without the token", "POST /api/command HTTP/1.1\r\nContent-Length: 100\r\n\r\n{",
         "HTTP/1.1 401"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, m_port);
        ASSERT_TRUE(slow.waitForConnected(kDeadlineMilliseconds));
        slow.write(c.half);
        slow.waitForBytesWritten(kDeadlineMilliseconds);
        // The half request holds nobody up.
        EXPECT_EQ(Request("GET", "/api/state").status, 200);
        // Waits until the server closes the slow socket, then checks how it answered.
        const QByteArray received = ReadToTheEnd(slow);
        EXPECT_TRUE(received.startsWith(c.answer)) << received.toStdString();
    }
    EXPECT_TRUE(m_frameLoop.Applied().empty());
}

TEST_F(ControlServerTest, ConnectionsBeyondTheLimitAreClosedAtOnceAndTheRestStillServed) {
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    // Opens 300 connections that send nothing.
    for (int i = 0; i < 300; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, m_port);
        ASSERT_TRUE(flood.back()->waitForConnected(kDeadlineMilliseconds));
    }
    // All but the first 64 are closed by the server.
    const auto closed = [&] {
        int count = 0;
        for (auto& socket : flood) {
            socket->waitForReadyRead(0);
            if (socket->state() != QAbstractSocket::ConnectedState) ++count;
        }
        return count;
    };
    // At least 300 - 64 = 236 of them must be closed by the server.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed() >= 300 - 64; }, kDeadlineMilliseconds));
    // Dropping the sockets frees their places, after which an ordinary request must be served
    // again.
    flood.clear();
    // Once they go, a client gets in again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Request("GET", "/api/state").status == 200; },
                                kDeadlineMilliseconds));
}

TEST_F(ControlServerTest, ACommandTheFrameLoopDoesNotTakeInTimeGets503) {
    // A stalled loop never takes the pause, so the server gives up waiting and answers 503 with
    // the message below.
    m_frameLoop.Stall(true);
    const HttpReply reply = Command(R"({"command":"pause"})");
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.json.value("error").toString(),
              "The presentation did not take the command in time.");
    // Lets the loop take queued commands again before the fixture tears down.
    m_frameLoop.Stall(false);
}

TEST_F(ControlServerTest, TheRuntimeFileAnnouncesTheChannelPrivatelyUntilItStops) {
    const std::string path = m_channel->RuntimeFile();
    // The file is named presentation-<pid>.json inside the channel's folder.
    EXPECT_EQ(path, m_folder.File("presentation-" + std::to_string(::getpid()) + ".json"));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // 07777 keeps the permission and special bits, which must be exactly 0600: read and write for
    // the owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(json.value("url").toString().toStdString(), m_channel->Url());
    EXPECT_TRUE(json.value("url").toString().startsWith("http://127.0.0.1:"));
    EXPECT_EQ(json.value("token").toString().toStdString(), m_channel->Token());
    EXPECT_EQ(json.value("pid").toInteger(), ::getpid());
    EXPECT_EQ(json.value("script").toString(), kScriptPath);
    // Destroying the channel must remove the file.
    m_channel.reset();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

// A WebSocket client that keeps what it receives.
struct EventClient {
    QWebSocket socket;
    std::vector<QJsonObject> messages;
    std::optional<QWebSocketProtocol::CloseCode> closeCode;
    QString closeReason;

    EventClient() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            closeCode = socket.closeCode();
            closeReason = socket.closeReason();
        });
    }
    // Scans every message received so far, not only new ones, so a match from earlier also counts.
    bool WaitFor(const std::function<bool(const QJsonObject&)>& wanted) {
        return QTest::qWaitFor(
            [&] {
                for (const QJsonObject& message : messages) {
                    if (wanted(message)) return true;
                }
                return false;
            },
            kDeadlineMilliseconds);
    }
};

TEST_F(ControlServerTest, EventsCarryTheStateAndTakeCommands) {
    // Runs once with the token in the Authorization header and once in the query, both of which a
    // WebSocket may use.
    for (const bool inHeader : {true, false}) {
        SCOPED_TRACE(inHeader ? "token in the header" : "token in the query");
        EventClient client;
        QNetworkRequest request(
            QUrl(QString::fromStdString(m_channel->Url()).replace("http", "ws") + "/api/events" +
                 (inHeader ? QString() : "?token=" + QString::fromStdString(m_channel->Token()))));
        if (inHeader) {
            request.setRawHeader("Authorization",
                                 "Bearer " + QByteArray::fromStdString(m_channel->Token()));
        }
        client.socket.open(request);
        // The state at once, on connecting.
        ASSERT_TRUE(client.WaitFor([](const QJsonObject& m) {
            return m.value("type") == "state" && m.value("script") == kScriptPath;
        }));
        client.socket.sendTextMessage(R"({"command":"speed","pxPerSecond":333})");
        EXPECT_TRUE(client.WaitFor([](const QJsonObject& m) {
            return m.value("type") == "state" && m.value("speed") == 333;
        }));
        // 3333 is over the 2000 limit, so the client gets an error naming the command instead of a
        // state.
        client.socket.sendTextMessage(R"({"command":"speed","pxPerSecond":3333})");
        EXPECT_TRUE(client.WaitFor([](const QJsonObject& m) {
            return m.value("type") == "error" && m.value("command") == "speed" &&
                   m.value("error") == "\"pxPerSecond\" must be between 1 and 2000.";
        }));
        client.socket.sendTextMessage("nonsense");
        EXPECT_TRUE(client.WaitFor([](const QJsonObject& m) {
            // Text that is not JSON yields an error whose command is null.
            return m.value("type") == "error" && m.value("command").isNull();
        }));
        client.socket.close();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return client.closeCode.has_value(); }, kDeadlineMilliseconds));
    }
}

TEST_F(ControlServerTest, EventsComeAtMostTenTimesASecondWhileScrolling) {
    EventClient client;
    QNetworkRequest request(
        QUrl(QString::fromStdString(m_channel->Url()).replace("http", "ws") + "/api/events"));
    request.setRawHeader("Authorization",
                         "Bearer " + QByteArray::fromStdString(m_channel->Token()));
    client.socket.open(request);
    // Waits for the first message, the state sent on connecting, before timing.
    ASSERT_TRUE(client.WaitFor([](const QJsonObject&) { return true; }));
    // The stand-in frame loop moves the position 200 times a second; the client gets the latest.
    const auto start = std::chrono::steady_clock::now();
    const std::size_t before = client.messages.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.messages.size() >= before + 20; },
                                kDeadlineMilliseconds));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 20 messages must take at least about 1.9 s: in 2.0 s the rate is 10 per second and passes,
    // in 1.8 s it is 11.1 and fails.
    EXPECT_LE(20 / seconds, 10.5) << "20 messages in " << seconds << " s";
    // While paused, nothing changes and nothing is sent.
    client.socket.sendTextMessage(R"({"command":"pause"})");
    ASSERT_TRUE(client.WaitFor([](const QJsonObject& m) { return m.value("paused") == true; }));
    const double position = client.messages.back().value("position").toDouble();
    // Pausing stops the position from moving, so the last state sent equals the hub's current
    // state.
    EXPECT_EQ(m_hub->State().position, position);
}

TEST_F(ControlServerTest, AWebSocketWithoutTheTokenIsClosedAndHearsNothing) {
    const QString base = QString::fromStdString(m_channel->Url()).replace("http", "ws");
    // No token, a wrong token, and the right token on a path other than /api/events are all
    // refused.
    for (const QString& url :
         {base + "/api/events", base + "/api/events?token=00",
          base + "/api/other?token=" + QString::fromStdString(m_channel->Token())}) {
        SCOPED_TRACE(url.toStdString());
        EventClient client;
        client.socket.open(QUrl(url));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return client.closeCode.has_value(); }, kDeadlineMilliseconds));
        // Refusal is a close with the policy-violation code and the reason "unauthorized", before
        // any state is sent.
        EXPECT_EQ(*client.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
        EXPECT_EQ(client.closeReason, "unauthorized");
        EXPECT_TRUE(client.messages.empty());
    }
}

TEST_F(ControlServerTest, AWebSocketMessageBeyond64KiBClosesTheConnection) {
    EventClient client;
    client.socket.open(QUrl(QString::fromStdString(m_channel->Url()).replace("http", "ws") +
                            "/api/events?token=" + QString::fromStdString(m_channel->Token())));
    ASSERT_TRUE(client.WaitFor([](const QJsonObject&) { return true; }));
    // 64 * 1024 + 10 characters, 65546, is just over the limit.
    client.socket.sendTextMessage(QString(64 * 1024 + 10, ' '));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return client.closeCode.has_value(); }, kDeadlineMilliseconds));
    EXPECT_TRUE(m_frameLoop.Applied().empty());
    // The connections it held are given back.
    EXPECT_EQ(Request("GET", "/api/state").status, 200);
}

// Puts the token in the query and changes the scheme from http to ws.
QUrl EventsUrl(const ControlChannel& channel) {
    return QUrl(QString::fromStdString(channel.Url()).replace("http", "ws") +
                "/api/events?token=" + QString::fromStdString(channel.Token()));
}

// Two operators at once: each sees what the other did, and the last command wins.
TEST_F(ControlServerTest, TwoClientsSeeEachOthersCommands) {
    EventClient editor;
    EventClient phone;
    editor.socket.open(EventsUrl(*m_channel));
    phone.socket.open(EventsUrl(*m_channel));
    ASSERT_TRUE(editor.WaitFor([](const QJsonObject& m) { return m.value("type") == "state"; }));
    ASSERT_TRUE(phone.WaitFor([](const QJsonObject& m) { return m.value("type") == "state"; }));
    editor.socket.sendTextMessage(R"({"command":"speed","pxPerSecond":444})");
    // A command over one WebSocket reaches the other client through the shared state.
    EXPECT_TRUE(phone.WaitFor([](const QJsonObject& m) { return m.value("speed") == 444; }));
    // A command over HTTP is seen by both WebSocket clients, and the hub ends with the last speed
    // sent.
    EXPECT_EQ(Command(R"({"command":"speed","pxPerSecond":555})").status, 200);
    EXPECT_TRUE(editor.WaitFor([](const QJsonObject& m) { return m.value("speed") == 555; }));
    EXPECT_TRUE(phone.WaitFor([](const QJsonObject& m) { return m.value("speed") == 555; }));
    EXPECT_EQ(m_hub->State().speed, 555);
}

// Closed WebSockets give their place back: more of them, one after the other, than may be open
// at once.
TEST_F(ControlServerTest, ClosedWebSocketsGiveTheirConnectionsBack) {
    // Opens and closes more WebSockets one after another than may be open at once; if a closed one
    // kept its place, the limit would be reached before the loop ends.
    for (int i = 0; i < ControlServer::kLargestConnectionCount + 6; ++i) {
        SCOPED_TRACE(i);
        EventClient client;
        client.socket.open(EventsUrl(*m_channel));
        ASSERT_TRUE(
            client.WaitFor([](const QJsonObject& m) { return m.value("type") == "state"; }));
        client.socket.close();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return client.closeCode.has_value(); }, kDeadlineMilliseconds));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Request("GET", "/api/state").status == 200; },
                                kDeadlineMilliseconds));
}

// Another user of the computer holds ~70 connections with half requests, opening a new one
// whenever one is closed: the owner's requests and WebSocket go on as before. Run as root, the
// flood runs as the user nobody; otherwise it comes from this user, from another loopback address.
TEST_F(ControlServerTest, AStrangersFloodOfHalfRequestsLeavesTheOwnerServed) {
    EventClient owner;
    owner.socket.open(EventsUrl(*m_channel));
    ASSERT_TRUE(owner.WaitFor([](const QJsonObject& m) { return m.value("type") == "state"; }));

    std::unique_ptr<ConnectionFlood> sameUser;
    QProcess otherUser;
    const QString runuser = QStandardPaths::findExecutable("runuser");
    // Running as root with runuser available, the flood helper runs as the user nobody, and the
    // test waits until it prints "flooding" or exits; any other case uses an in-process flood from
    // 127.0.0.2.
    if (::geteuid() == 0 && !runuser.isEmpty()) {
        otherUser.start(runuser, {"-u", "nobody", "--", QStringLiteral(LUMACUE_CONNECTION_FLOOD),
                                  QString::number(m_port), "70"});
        ASSERT_TRUE(otherUser.waitForStarted(kDeadlineMilliseconds));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                otherUser.waitForReadyRead(10);
                return otherUser.readAllStandardOutput().contains("flooding") ||
                       otherUser.state() != QProcess::Running;
            },
            kDeadlineMilliseconds));
        // A helper that exited early fails the test with its error output.
        ASSERT_EQ(otherUser.state(), QProcess::Running)
            << otherUser.readAllStandardError().toStdString();
    } else {
        sameUser = std::make_unique<ConnectionFlood>(
            ConnectionFlood::Settings{.port = m_port, .source = "127.0.0.2", .count = 70});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return sameUser->Opened() >= 140; }, kDeadlineMilliseconds));
    }

    int answered = 0;
    // All 40 requests must be served during the flood, one after another.
    for (int i = 0; i < 40; ++i) answered += Request("GET", "/api/state").status == 200 ? 1 : 0;
    EXPECT_EQ(answered, 40);
    owner.socket.sendTextMessage(R"({"command":"speed","pxPerSecond":321})");
    EXPECT_TRUE(owner.WaitFor([](const QJsonObject& m) { return m.value("speed") == 321; }));
    // The owner's WebSocket, opened before the flood, must stay open and still take commands.
    EXPECT_FALSE(owner.closeCode.has_value()) << "the owner's WebSocket was closed";

    // Stops the helper process if it is still running: closes its input, asks it to terminate and
    // waits for it.
    if (otherUser.state() == QProcess::Running) {
        otherUser.closeWriteChannel();
        otherUser.terminate();
        otherUser.waitForFinished(kDeadlineMilliseconds);
    }
}

// Web pages have no business with the channel: a page the user happens to have open must not
// steer the presentation, even with a token that leaked.
TEST_F(ControlServerTest, RequestsAndWebSocketsFromWebPagesAreRefused) {
    // Any Origin header marks a web page, whatever its value, including a loopback page and
    // "null".
    for (const char* origin : {"http://127.0.0.1:8000", "null", "https://evil.example"}) {
        SCOPED_TRACE(origin);
        EventClient page;
        QNetworkRequest request(EventsUrl(*m_channel));
        request.setRawHeader("Origin", origin);
        // The WebSocket must be disconnected before any state is sent.
        page.socket.open(request);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page.socket.state() == QAbstractSocket::UnconnectedState; },
            kDeadlineMilliseconds));
        EXPECT_TRUE(page.messages.empty());

        // Content-Length 19 is the exact length of {"command":"pause"}; the valid token does not
        // outweigh the Origin, and the reply is 403.
        const HttpReply reply =
            Raw("POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: " + QByteArray(origin) +
                "\r\nAuthorization: Bearer " + QByteArray::fromStdString(m_channel->Token()) +
                "\r\nContent-Length: 19\r\n\r\n{\"command\":\"pause\"}");
        EXPECT_EQ(reply.status, 403);
    }
    EXPECT_TRUE(m_frameLoop.Applied().empty());
    // The same without a page's Origin, as scripts and the editor connect.
    EventClient script;
    script.socket.open(EventsUrl(*m_channel));
    EXPECT_TRUE(script.WaitFor([](const QJsonObject& m) { return m.value("type") == "state"; }));
}

}  // namespace
