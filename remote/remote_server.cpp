/*
 * RemoteServer keeps a PageServer on a low-priority thread of its own and relays between it and
 * the editor's PresentationLink. Link changes only mark the state as changed; the state goes out
 * as a compact JSON message when a timer ticks, and the timer runs only while devices are
 * connected. Phone commands go to the link, and failures come back to the page server as refusals.
 * Every call into the page server is queued onto its thread, and it blocks where this side needs
 * the work done first: making the page server, listening and deleting it.
 */
#include "remote/remote_server.h"

#include <QJsonDocument>
#include <QThread>

#include <optional>
#include <utility>

#include "control/action.h"
#include "control/presentation_link.h"
#include "remote/page_server.h"

namespace {

// The state fields the page shows; paths and the like stay in the editor.
constexpr const char* kStateFields[] = {
    "position",       "contentHeight", "speed",          "direction",
    "paused",         "blank",         "elapsedSeconds", "remainingSeconds",
    "wordsPerMinute", "pace",          "scriptRevision", "markers",
    "marker",         "voice"};

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace

RemoteServer::RemoteServer(Pairing& pairing, ReadingWords readingWords, QObject* parent)
    : QObject(parent),
      m_readingWords(std::move(readingWords)),
      m_thread(std::make_unique<QThread>()) {
    m_thread->setObjectName("Lumacue phone page");
    // The editor's window comes first, whatever clients do to the page's server.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
    // Blocking, so m_page exists before the connections below, and the page server and its sockets
    // belong to the server thread.
    RunOnServerThread([&] { m_page = new PageServer(pairing); });
    connect(m_page, &PageServer::CommandArrived, this, &RemoteServer::Relay);
    connect(m_page, &PageServer::PairingLocked, this, &RemoteServer::PairingLocked);
    connect(m_page, &PageServer::DeviceCountChanged, this, &RemoteServer::CountDevices);
    m_eventTimer.setInterval(kEventMilliseconds);
    connect(&m_eventTimer, &QTimer::timeout, this, &RemoteServer::SendState);
    SendState();
}

RemoteServer::~RemoteServer() {
    // From here on, neither the link nor the page server calls into this object.
    if (m_link) m_link->disconnect(this);
    m_page->disconnect(this);
    // The page server is deleted on its own thread, and this waits for it, before the thread is
    // told to quit.
    RunOnServerThread([this] {
        delete m_page;
        m_page = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
}

// Waits until `work` has run on the server thread; called from that thread itself, it would
// deadlock.
void RemoteServer::RunOnServerThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

bool RemoteServer::Listen(const QHostAddress& address, quint16 port) {
    bool listening = false;
    // m_error and m_port are written there while this thread waits for the call to finish.
    RunOnServerThread([&] {
        listening = m_page->Listen(address, port);
        m_error = listening ? QString() : m_page->ErrorString();
        m_port = m_page->Port();
    });
    return listening;
}

// The old link's connections to this object go first; the state is then marked changed and sent,
// so devices learn at once, e.g. "presenting" false when `link` is null.
void RemoteServer::Follow(PresentationLink* link) {
    if (m_link) m_link->disconnect(this);
    m_link = link;
    if (link != nullptr) {
        connect(link, &PresentationLink::StateChanged, this, &RemoteServer::StateArrived);
        connect(link, &PresentationLink::Ended, this, &RemoteServer::StateArrived);
        connect(link, &QObject::destroyed, this, &RemoteServer::StateArrived);
        connect(link, &PresentationLink::CommandFailed, this,
                [this](const QString& command, const QString& error) {
                    const std::optional<ActionKind> kind = ActionOfName(command.toStdString());
                    // The editor's own commands, e.g. an edit, are no phone's business.
                    if (!kind || !PhoneMayAsk(*kind)) return;
                    QMetaObject::invokeMethod(m_page, [page = m_page, command, error] {
                        page->RefuseAll(command, error);
                    });
                });
    }
    StateArrived();
    SendState();
}

void RemoteServer::DropDevices() {
    QMetaObject::invokeMethod(m_page, &PageServer::DropDevices);
}

// The first device starts the timer and gets the pending state at once, and the last one leaving
// stops it; a count going from 2 to 3 leaves the running timer alone.
void RemoteServer::CountDevices(int count) {
    m_deviceCount = count;
    // The state is built only while someone listens.
    if (count > 0 && !m_eventTimer.isActive()) {
        m_eventTimer.start();
        SendState();
    } else if (count == 0) {
        m_eventTimer.stop();
    }
    emit DeviceCountChanged(count);
}

bool RemoteServer::Presenting() const {
    return m_link && m_link->IsOpen() && m_link->State().has_value();
}

// With no presentation this is {"type":"state","presenting":false}; otherwise only the
// kStateFields of the full state are copied, and empty reading words become null.
QByteArray RemoteServer::StateMessage() const {
    QJsonObject message{{"type", "state"}, {"presenting", Presenting()}};
    if (!Presenting()) return Compact(message);
    const PresentationState& state = *m_link->State();
    const QJsonObject all = StateToJson(state);
    for (const char* field : kStateFields) message.insert(field, all.value(field));
    const QString words = m_readingWords ? m_readingWords(state) : QString();
    message.insert("readingWords", words.isEmpty() ? QJsonValue(QJsonValue::Null) : words);
    return Compact(message);
}

void RemoteServer::StateArrived() {
    m_stateChanged = true;
}

// A tick with nothing changed builds no message; the message is built on this thread and handed
// over by value.
void RemoteServer::SendState() {
    if (!m_stateChanged) return;
    m_stateChanged = false;
    QMetaObject::invokeMethod(
        m_page, [page = m_page, message = StateMessage()] { page->Publish(message); });
}

void RemoteServer::Relay(quint64 device, const QString& command, const QJsonObject& arguments) {
    // The refusal goes to this one device only; the page server says `error` in that device's
    // language.
    const auto refuse = [this, device, command](const QString& error) {
        QMetaObject::invokeMethod(m_page, [page = m_page, device, command, error] {
            page->Refuse(device, command, error);
        });
    };
    if (!Presenting()) {
        refuse(QString::fromUtf8(QT_TRANSLATE_NOOP("RemotePage", "No presentation is running.")));
        return;
    }
    // An empty failure means the link took the command.
    const QString failure = m_link->SendCommand(command, arguments);
    if (!failure.isEmpty()) refuse(failure);
}
