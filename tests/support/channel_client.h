#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <chrono>
#include <string>

// A running presentation's control channel as a client of the same user finds it: through its
// runtime file. Each request is one HTTP/1.1 exchange over a new loopback connection; the
// program running the test needs a QCoreApplication.
struct ChannelAnswer {
    int status = 0;    // the HTTP status; 0 when no answer came
    QJsonObject json;  // the answer's JSON object
};

class ChannelClient {
public:
    // `runtimeFile`: the presentation's announcement. `patience`: how long a connection or an
    // answer may take before the request counts as unanswered.
    ChannelClient(const std::string& runtimeFile, std::chrono::milliseconds patience);

    ChannelAnswer Send(const QByteArray& method, const QByteArray& path,
                       const QByteArray& body = {}, bool withToken = true) const;
    QJsonObject State() const { return Send("GET", "/api/state").json; }
    ChannelAnswer Command(const QByteArray& json) const {
        return Send("POST", "/api/command", json);
    }
    quint16 Port() const { return m_port; }

    // Waits until the presentation has drawn `count` frames more than `since` counted.
    bool WaitFrames(const QJsonObject& since, int count) const;
    bool WaitFrames(int count) const { return WaitFrames(State(), count); }

private:
    quint16 m_port = 0;
    QByteArray m_token;
    std::chrono::milliseconds m_patience;
};
