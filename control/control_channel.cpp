#include "control/control_channel.h"

#include <QObject>
#include <QThread>

#include <stdexcept>

#include <unistd.h>

#include "control/runtime_file.h"
#include "control/runtime_folder.h"

ControlChannel::ControlChannel(std::shared_ptr<ControlHub> hub, Settings settings)
    : m_thread(std::make_unique<QThread>()), m_token(NewChannelToken()) {
    m_thread->setObjectName("Lumacue control channel");
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    // At the process's own priority. Not below: on a busy machine a thread of low priority may
    // wait seconds for the processor, and a process cannot end before each of its threads has
    // run once more, so a signal or Esc would leave the picture standing that long. A client's
    // work stays small (limits on requests and connections), and a presentation that could raise
    // its priority is ahead of the machine's other programs anyway.
    m_thread->start();
    bool listening = false;
    RunOnChannelThread([&] {
        m_server = new ControlServer(std::move(hub), QByteArray::fromStdString(m_token),
                                     std::move(settings.loader));
        m_server->setParent(m_context);
        listening = m_server->Listen();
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
        m_runtimeFile = WriteRuntimeFile(folder, {m_url, m_token, ::getpid(), settings.scriptPath,
                                                  ProcessStartTime(::getpid()).value_or(0)});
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
        delete m_server;
        m_server = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
}
