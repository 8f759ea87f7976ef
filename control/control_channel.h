#pragma once

#include <functional>
#include <memory>
#include <string>

#include "control/control_hub.h"
#include "control/control_server.h"

class QObject;
class QThread;

// ControlChannel
// A running presentation's control channel: a ControlServer on a thread of its own, with its
// own event loop (the presentation's thread runs GLUT's loop, not Qt's), announced in a runtime
// file once it listens. The file goes when the channel goes; a presentation that ends the
// process at once hands its path to RemoveFileWhenProcessEnds as well.
class ControlChannel {
public:
    struct Settings {
        std::string scriptPath;              // announced, and reported in the state
        ControlServer::ScriptLoader loader;  // for loadScript, run on the channel's thread
        std::string folder;                  // ending in "/"; empty: ControlRuntimeFolder()
    };

    // Starts the thread and the server, removes stale files of dead presentations, writes the
    // runtime file. Throws std::runtime_error when the channel cannot listen or be announced.
    ControlChannel(std::shared_ptr<ControlHub> hub, Settings settings);
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    const std::string& Url() const { return m_url; }
    const std::string& Token() const { return m_token; }
    const std::string& RuntimeFile() const { return m_runtimeFile; }

    // Runs `work` on the channel's thread and waits for it (tests).
    void RunOnChannelThread(const std::function<void()>& work);

private:
    void Stop();

    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;  // lives on the channel's thread
    ControlServer* m_server = nullptr;
    std::string m_url;
    std::string m_token;
    std::string m_runtimeFile;
};
