// loadScript on a running presentation's channel, with the loader the program uses: only a
// readable regular file whose lines read as a script gets to the frame loop; anything else is
// answered 400 with the reason.

#include "app/script_to_present.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "control/control_channel.h"
#include "tests/support/temporary_folder.h"

namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// The limit in milliseconds for connecting and for each wait on the reply.
constexpr int kDeadlineMilliseconds = 60'000;

// Qt sockets need a QCoreApplication. The function-local static builds it on the first call and
// keeps it for the whole test program. Its argument count and array are static because
// QCoreApplication keeps referring to them for as long as it lives.
QCoreApplication& Application() {
    static int argumentCount = 1;
    static char name[] = "script_to_present_test";
    static char* arguments[] = {name, nullptr};
    static QCoreApplication application(argumentCount, arguments);
    return application;
}

// Takes the channel's commands as a frame loop does and reports each one done.
class TakingFrameLoop {
public:
    // The thread starts here and, every 5 ms, takes all queued commands, answers each with its id
    // and no error, and adds one to taken per command. It publishes even when nothing was taken.
    explicit TakingFrameLoop(std::shared_ptr<ControlHub> hub) : m_hub(std::move(hub)) {
        m_thread = std::thread([this] {
            while (!m_stop) {
                std::vector<CommandOutcome> outcomes;
                for (const QueuedCommand& command : m_hub->TakeCommands()) {
                    outcomes.push_back({command.id, std::nullopt});
                    ++taken;
                }
                m_hub->Publish({}, std::move(outcomes));
                std::this_thread::sleep_for(5ms);
            }
        });
    }
    // Sets the flag and then joins, so the thread ends after at most one more pass. This happens
    // while m_hub is still alive, since members are destroyed only after the destructor body has
    // run.
    ~TakingFrameLoop() {
        m_stop = true;
        m_thread.join();
    }

    // Atomic because the loop thread writes it while the test thread reads it.
    std::atomic<int> taken = 0;

private:
    std::shared_ptr<ControlHub> m_hub;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
};

// status stays 0 when no status line could be read.
struct Reply {
    int status = 0;
    QString error;
};

class LoadScriptTest : public ::testing::Test {
protected:
    // Application() is called first so the QCoreApplication exists before the channel opens its
    // socket. The loader is the one the program uses, which is what the refusals below exercise.
    void SetUp() override {
        Application();
        ControlChannel::Settings settings;
        settings.scriptPath = m_folder.File("show.tpt");
        settings.folder = m_folder.path() + "/";
        settings.loader = LoadScriptToPresent;
        m_channel = std::make_unique<ControlChannel>(m_hub, std::move(settings));
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_folder.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Sends a hand-written HTTP/1.1 POST of compact JSON to /api/command, carrying the channel's
    // bearer token. It reads until the server closes the connection or a wait times out.
    Reply LoadScript(const std::string& path) {
        const QByteArray body = QJsonDocument(QJsonObject{{"command", "loadScript"},
                                                          {"path", QString::fromStdString(path)}})
                                    .toJson(QJsonDocument::Compact);
        QTcpSocket socket;
        // The port comes from the channel's own URL, so the test never has to pick one.
        socket.connectToHost("127.0.0.1",
                             quint16(QUrl(QString::fromStdString(m_channel->Url())).port()));
        EXPECT_TRUE(socket.waitForConnected(kDeadlineMilliseconds));
        socket.write("POST /api/command HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                     QByteArray::fromStdString(m_channel->Token()) +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray received;
        // The readAll after the loop picks up bytes that arrived together with the close.
        while (socket.state() == QAbstractSocket::ConnectedState &&
               socket.waitForReadyRead(kDeadlineMilliseconds)) {
            received += socket.readAll();
        }
        received += socket.readAll();
        Reply reply;
        // The second space-separated field of the status line: "HTTP/1.1 400 Bad Request" gives
        // 400.
        reply.status = received.split(' ').value(1).toInt();
        const QJsonObject json =
            QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
        reply.error = json.value("error").toString();
        return reply;
    }

    TemporaryFolder m_folder;
    // m_hub is declared before m_frameLoop, and members are built in declaration order, so the hub
    // exists when the loop copies it. On teardown m_channel goes first and the loop stops before
    // the hub is released.
    std::shared_ptr<ControlHub> m_hub = std::make_shared<ControlHub>();
    TakingFrameLoop m_frameLoop{m_hub};
    std::unique_ptr<ControlChannel> m_channel;
};

TEST_F(LoadScriptTest, AnythingButAReadableScriptIsRefusedWithTheReason) {
    const std::string fifo = m_folder.File("pipe.tpt");
    // A fifo with no writer, which an ordinary blocking open would wait on indefinitely.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::mkdir(m_folder.File("folder.tpt").c_str(), 0700);
    // reason is a substring the error must contain, not the whole message.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/etc/passwd", "line 1 should be the background colour, a number"},
        {Write("accounts.tpt",
               "root:x:0:0:root:/root:/bin/bash\n"
               "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"),
         "fewer than the nine settings lines"},
        {Write("prose.tpt", std::string(20, '\n').replace(0, 0, "Once upon a time")),
         "line 1 should be the background colour"},
        {Write("picture.tpt",
               std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(9, '\n')),
         "NUL byte"},
        {Write("empty.tpt", ""), "it has 0 lines"},
        {m_folder.File("missing.tpt"), "No such file"},
        {m_folder.File("folder.tpt"), "Cannot open file"},
        {fifo, "Cannot open file"},
        {"/dev/zero", "Cannot open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Reply reply = LoadScript(c.path);
        EXPECT_EQ(reply.status, 400);
        EXPECT_THAT(reply.error.toStdString(), HasSubstr(c.reason));
    }
    // None of the refused loads may have reached the frame loop.
    EXPECT_EQ(m_frameLoop.taken, 0);

    // A script, as the editor writes it, goes through.
    const std::string script =
        Write("show.tpt",
              "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n[@$00FFFFFF  !]Good evening"
              "[!SECTIONEND@]\r\n");
    // 202 only acknowledges the command. The frame loop thread takes it later, so the test polls
    // for up to 60 s and then expects exactly one command taken.
    const Reply reply = LoadScript(script);
    EXPECT_EQ(reply.status, 202) << reply.error.toStdString();
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (m_frameLoop.taken == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(m_frameLoop.taken, 1);
}

}  // namespace
