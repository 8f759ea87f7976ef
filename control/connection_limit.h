#pragma once

#include <memory>

class QObject;
class QTcpSocket;

// ConnectionLimit
// Keeps a server's open connections within a largest number. Admit() counts a new connection, or
// closes it at once when the limit is reached; a counted connection stops counting when it
// closes or its socket goes, whichever comes first, whether it served a request or a WebSocket.
class ConnectionLimit {
public:
    explicit ConnectionLimit(int largest) : m_largest(largest) {}

    // True when `socket` was admitted; false when it was closed (and is deleted later).
    // `context` ends the counting's connections with it.
    bool Admit(QTcpSocket* socket, QObject* context);

private:
    int m_largest;
    std::shared_ptr<int> m_open = std::make_shared<int>(0);
};
