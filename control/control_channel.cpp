#include "control/control_channel.h"

#include <QObject>
#include <QThread>

#include <stdexcept>

#include <unistd.h>

#include "control/runtime_file.h"
#include "control/runtime_folder.h"
#include "platform/termination_requests.h"

ControlChannel::ControlChannel(std::shared_ptr<ControlHub> hub, Settings settings)
    : m_thread(std::make_unique<QThread>()), m_token(NewChannelToken()) {
    m_thread->setObjectName("Lumacue control channel");
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    // The picture comes first: the channel runs when the frame loop leaves the processor idle,
    // so that no client, however busy it keeps the channel, takes time from the frames.
    m_thread->start(QThread::IdlePriority);
    bool listening = false;
    RunOnChannelThread([&] {
        m_server = new ControlServer(std::move(hub), QByteArray::fromStdString(m_token),
                                     std::move(settings.loader));
        m_server->setParent(m_context);
        listening = m_server->Listen();
        if (listening && settings.onTermination) {
            m_termination = new TerminationRequests(std::move(settings.onTermination),
                                                    {SIGTERM, SIGHUP, SIGINT});
        }
    });
    if (!listening) {
        Stop();
        throw std::runtime_error("The control channel cannot listen on 127.0.0.1.");
    }
    m_url = "http://127.0.0.1:" + std::to_string(m_server->Port());
    try {
        const std::string folder =
            settings.folder.empty() ? ControlRuntimeFolder() : settings.folder;
        RemoveStaleRuntimeFiles(folder);
        m_runtimeFile = WriteRuntimeFile(folder, {m_url, m_token, ::getpid(), settings.scriptPath});
    } catch (...) {
        Stop();
        throw;
    }
}

ControlChannel::~ControlChannel() {
    Stop();
    if (!m_runtimeFile.empty()) ::unlink(m_runtimeFile.c_str());
}

void ControlChannel::RunOnChannelThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

void ControlChannel::Stop() {
    if (!m_thread->isRunning()) return;
    RunOnChannelThread([this] {
        delete m_termination;
        m_termination = nullptr;
        delete m_server;
        m_server = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
}
