/*
 * Counts a server's connections in one shared list of entries, oldest first, each holding its
 * socket, peer address and whether it has authenticated; every count is recomputed from that list
 * on each query. Admit adds an entry and ties the socket's disconnected and destroyed signals to a
 * release that erases it, Authenticate flips the flag, and GivesWay chooses which waiting
 * connection to drop when the waiting pool is full. The list sits behind a shared pointer so those
 * releases can hold it weakly.
 */
#include "control/connection_limit.h"

#include <QObject>
#include <QTcpSocket>

#include <algorithm>
#include <list>
#include <map>

#include <sys/socket.h>

namespace {

constexpr qsizetype kLargestHeadBytes = 16 * 1024;

// Whether the client has sent a whole request head that has not been read yet: it is about to
// be served (or refused) and is nobody's idle connection.
bool HasWholeHeadWaiting(QTcpSocket* socket) {
    QByteArray seen = socket->peek(kLargestHeadBytes);
    if (seen.contains("\r\n\r\n")) return true;
    QByteArray unread(kLargestHeadBytes, Qt::Uninitialized);
    // Bytes Qt has not yet read from the socket are looked at in the kernel with
    // MSG_PEEK|MSG_DONTWAIT: nothing is consumed and the call never blocks, so a head split
    // between Qt's buffer and the kernel is still found.
    const ssize_t got = ::recv(int(socket->socketDescriptor()), unread.data(),
                               size_t(unread.size()), MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) seen += unread.left(got);
    return seen.contains("\r\n\r\n");
}

}  // namespace

struct ConnectionLimit::State {
    struct Entry {
        QTcpSocket* socket;
        QHostAddress address;
        bool authenticated = false;
    };
    std::list<Entry> entries;  // oldest first

    std::list<Entry>::iterator Find(const QTcpSocket* socket) {
        return std::find_if(entries.begin(), entries.end(),
                            [socket](const Entry& entry) { return entry.socket == socket; });
    }
    int Waiting(const QHostAddress* from = nullptr) const {
        return int(std::count_if(entries.begin(), entries.end(), [from](const Entry& entry) {
            return !entry.authenticated && (from == nullptr || entry.address == *from);
        }));
    }
    int Authenticated() const {
        return int(std::count_if(entries.begin(), entries.end(),
                                 [](const Entry& entry) { return entry.authenticated; }));
    }
    // The longest-waiting connection of the address with the most waiting ones, leaving out
    // those whose whole head is waiting to be read.
    std::list<Entry>::iterator GivesWay() {
        // Keyed by address text; on a tie max_element keeps the first, the lowest in map order.
        // Example: A with 3 waiting and B with 5 gives B's oldest waiting connection that has no
        // whole head.
        std::map<QString, int> perAddress;
        for (const Entry& entry : entries) {
            if (!entry.authenticated) ++perAddress[entry.address.toString()];
        }
        const auto busiest =
            std::max_element(perAddress.begin(), perAddress.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        // With nothing waiting there is nothing to drop, and Admit adds the newcomer regardless.
        if (busiest == perAddress.end()) return entries.end();
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return !entry.authenticated && entry.address.toString() == busiest->first &&
                   !HasWholeHeadWaiting(entry.socket);
        });
    }
};

ConnectionLimit::ConnectionLimit(Limits limits)
    : m_limits(limits), m_state(std::make_shared<State>()) {}

bool ConnectionLimit::Refuses(const QHostAddress& address) const {
    return m_state->Waiting(&address) >= m_limits.waitingPerAddress;
}

bool ConnectionLimit::Admit(QTcpSocket* socket, QObject* context) {
    const QHostAddress address = socket->peerAddress();
    if (Refuses(address)) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    if (m_state->Waiting() >= m_limits.waiting) {
        const auto way = m_state->GivesWay();
        if (way != m_state->entries.end()) {
            QTcpSocket* giving = way->socket;
            // The entry is erased before abort, so if a release runs for that socket it finds
            // nothing left to erase.
            m_state->entries.erase(way);
            giving->abort();
        }
    }
    m_state->entries.push_back({socket, address});
    // Holds the state weakly: once the ConnectionLimit is gone, a late signal finds no state and
    // does nothing.
    const auto release = [state = std::weak_ptr<State>(m_state), socket] {
        if (const std::shared_ptr<State> held = state.lock()) {
            const auto entry = held->Find(socket);
            if (entry != held->entries.end()) held->entries.erase(entry);
        }
    };
    // Both signals run the same release; whichever comes second finds no entry.
    QObject::connect(socket, &QAbstractSocket::disconnected, context, release);
    QObject::connect(socket, &QObject::destroyed, context, release);
    return true;
}

bool ConnectionLimit::Authenticate(QTcpSocket* socket) {
    const auto entry = m_state->Find(socket);
    if (entry == m_state->entries.end()) return false;
    // A socket already authenticated succeeds without counting against the pool again.
    if (entry->authenticated) return true;
    // A refusal leaves the entry waiting, still counted in the waiting pool and its address's
    // share.
    if (m_state->Authenticated() >= m_limits.authenticated) return false;
    entry->authenticated = true;
    return true;
}

int ConnectionLimit::WaitingCount() const {
    return m_state->Waiting();
}

int ConnectionLimit::AuthenticatedCount() const {
    return m_state->Authenticated();
}
