#pragma once

#include <QTcpServer>

#include <functional>

#include "control/connection_limit.h"

// GuardedTcpServer
// A TCP server that looks at each connection before any object is made for it: one from an
// address that has too many connections waiting, or one `accepts` turns down, is closed at
// once, so that a client opening connection after connection costs little more than the
// system calls. The rest are counted by the limit and handed out as QTcpServer hands them out.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    // Whether to take a connection, from its socket descriptor.
    using Acceptance = std::function<bool(int descriptor)>;

    GuardedTcpServer(ConnectionLimit::Limits limits, Acceptance accepts, QObject* parent);

    ConnectionLimit& Limit() { return m_limit; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    ConnectionLimit m_limit;
    Acceptance m_accepts;
};
