#pragma once

#include <QHostAddress>

#include <cstdint>
#include <memory>

class QObject;
class QTcpSocket;

// ConnectionLimit
// Keeps a server's open connections within bounds in a way strangers cannot turn against the
// owner. A connection waits (is counted as waiting) until it shows a token or a session, and
// then counts as authenticated, in a pool of its own that waiting ones never fill:
//   - at most `waitingPerAddress` connections from one peer address wait at once; a further one
//     from that address is refused before anything is read (Refuses());
//   - at most `waiting` connections wait at once; a new one then makes the longest-waiting
//     connection of the address with the most waiting ones give way (unless its whole request
//     head is there to be read), so a newcomer (the owner sending a whole request at once) gets
//     its turn however many others hang about;
//   - at most `authenticated` connections are authenticated at once.
// A connection stops counting when it closes or its socket goes, whichever comes first, whether
// it served a request or a WebSocket.
class ConnectionLimit {
public:
    struct Limits {
        int waiting = 32;
        int waitingPerAddress = 8;
        int authenticated = 32;
    };

    explicit ConnectionLimit(Limits limits);

    // Whether a connection from `address` would be refused now.
    bool Refuses(const QHostAddress& address) const;
    // Counts `socket` as waiting, making room as told above; false when it was refused (it is
    // then closed and deleted later). `context` ends the counting's connections with it.
    bool Admit(QTcpSocket* socket, QObject* context);
    // Counts a waiting `socket` as authenticated; false when that pool is full (it then stays
    // waiting) or the socket is not counted here.
    bool Authenticate(QTcpSocket* socket);

    int WaitingCount() const;
    int AuthenticatedCount() const;

private:
    struct State;

    Limits m_limits;
    std::shared_ptr<State> m_state;
};
