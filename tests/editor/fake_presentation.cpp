#include "tests/editor/fake_presentation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QWebSocket>

#include "control/runtime_file.h"
#include "control/runtime_folder.h"

TPrivateRuntimeFolder::TPrivateRuntimeFolder()
    : m_saved(qgetenv("XDG_RUNTIME_DIR")), m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    // The old value and whether it was set are read in the initializers before this overwrite;
    // keeping both lets the destructor tell an unset variable from an empty one.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_folder.path()));
}

TPrivateRuntimeFolder::~TPrivateRuntimeFolder() {
    if (m_wasSet) {
        qputenv("XDG_RUNTIME_DIR", m_saved);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

void WriteAnnouncement(int64_t pid, const QJsonObject& content) {
    QFile file(QString::fromStdString(ControlRuntimeFolder() + RuntimeFileName(pid)));
    // Truncate replaces an earlier announcement for the same pid.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << file.fileName().toStdString();
        return;
    }
    file.write(QJsonDocument(content).toJson());
}

TFakePresentation::TFakePresentation()
    : m_server("fake presentation", QWebSocketServer::NonSecureMode) {
    // The full state every client gets first; SetState and commands change single fields of it.
    m_state = {{"type", "state"},       {"position", 0},
               {"contentHeight", 5000}, {"line", 0},
               {"speed", 60},           {"direction", 1},
               {"paused", false},       {"blank", false},
               {"elapsedSeconds", 0},   {"remainingSeconds", 83},
               {"paragraph", 0},        {"paragraphOffset", 0},
               {"readingLine", 360},    {"screenHeight", 1080},
               {"lineHeight", 60},      {"wordsPerMinute", 120},
               {"scriptRevision", 0}};
    // Port 0 lets the system choose a free port; Url reads it back from the server.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) ADD_FAILURE() << "the fake cannot listen";
    connect(&m_server, &QWebSocketServer::newConnection, this, &TFakePresentation::ClientConnected);
}

TFakePresentation::~TFakePresentation() {
    End();
}

QString TFakePresentation::Url() const {
    return QString("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void TFakePresentation::Announce(const QString& script, int64_t pid) {
    // The pid and start time go in as doubles, JSON's number type; a start time that cannot be
    // found is written as 1.
    WriteAnnouncement(pid, {{"url", Url()},
                            {"token", kToken},
                            {"pid", static_cast<double>(pid)},
                            {"started", static_cast<double>(ProcessStartTime(pid).value_or(1))},
                            {"script", script}});
}

void TFakePresentation::SetState(const QJsonObject& fields) {
    // Fields not named keep their values, and the state is sent even when nothing changed.
    for (auto it = fields.begin(); it != fields.end(); ++it) m_state.insert(it.key(), it.value());
    Broadcast();
}

void TFakePresentation::End() {
    // The server is closed first so no client joins during the loop; deleteLater keeps each socket
    // alive until control is back in the event loop.
    m_server.close();
    for (QWebSocket* client : m_clients) {
        client->close();
        client->deleteLater();
    }
    m_clients.clear();
}

void TFakePresentation::ClientConnected() {
    // One signal may come for several connections, so every pending one is taken.
    while (QWebSocket* client = m_server.nextPendingConnection()) {
        // A refused client is counted and closed but never added to m_clients, so it gets no
        // state.
        if (client->request().rawHeader("Authorization") != QByteArray("Bearer ") + kToken) {
            ++clientsRefused;
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, "unauthorized");
            client->deleteLater();
            continue;
        }
        ++clientsTaken;
        m_clients.append(client);
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString& message) { CommandReceived(client, message); });
        // A client that leaves is dropped from the broadcast list before it is deleted.
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            client->deleteLater();
        });
        client->sendTextMessage(QJsonDocument(m_state).toJson(QJsonDocument::Compact));
    }
}

void TFakePresentation::CommandReceived(QWebSocket* client, const QString& message) {
    // A message that is not a JSON object gives an empty object: it is still recorded, changes
    // nothing, and the state is broadcast all the same.
    const QJsonObject command = QJsonDocument::fromJson(message.toUtf8()).object();
    commands.push_back(command);
    const QString name = command.value("command").toString();
    const double speed = m_state.value("speed").toDouble();
    if (name == "pause" || name == "resume") {
        m_state.insert("paused", name == "pause");
    } else if (name == "faster" || name == "slower") {
        // Each step is 10: from the starting 60, faster gives 70, and two slower after that give
        // 50.
        m_state.insert("speed", speed + (name == "faster" ? 10 : -10));
    } else if (name == "blank" || name == "unblank") {
        m_state.insert("blank", name == "blank");
    } else if (name == "direction") {
        // The direction value is copied as sent, without a check.
        m_state.insert("direction", command.value("direction"));
    } else if (name == "loadScript" && !loadScriptError.isEmpty()) {
        // With loadScriptError set, the error goes only to the sender, the revision stays, and
        // nothing is broadcast.
        client->sendTextMessage(QJsonDocument(QJsonObject{{"type", "error"},
                                                          {"error", loadScriptError},
                                                          {"command", "loadScript"}})
                                    .toJson(QJsonDocument::Compact));
        return;
    } else if (name == "loadScript") {
        m_state.insert("scriptRevision", m_state.value("scriptRevision").toInt() + 1);
    }
    Broadcast();
}

void TFakePresentation::Broadcast() {
    // The state text is built once and sent to all clients alike.
    const QString text = QString::fromUtf8(QJsonDocument(m_state).toJson(QJsonDocument::Compact));
    for (QWebSocket* client : m_clients) client->sendTextMessage(text);
}

bool WaitUntil(const std::function<bool()>& condition) {
    // Generous: the machine may be loaded by other tests; a passing test never waits this long.
    return QTest::qWaitFor(condition, 60000);
}
