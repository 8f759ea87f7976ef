/*
 * Looks at each incoming descriptor before Qt builds a socket for it. The peer address comes from
 * getpeername; the connection limit and the acceptance function may refuse the connection, and a
 * refused one is closed as a bare descriptor. An accepted descriptor becomes a QTcpSocket that the
 * limit admits and that is queued as a pending connection.
 */
#include "control/guarded_tcp_server.h"

#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

QHostAddress PeerAddress(int descriptor) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    // When getpeername fails, the address is null, and incomingConnection closes the descriptor.
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer));
}

}  // namespace

GuardedTcpServer::GuardedTcpServer(ConnectionLimit::Limits limits, Acceptance accepts,
                                   QObject* parent)
    : QTcpServer(parent), m_limit(limits), m_accepts(std::move(accepts)) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    const int handle = int(descriptor);
    const QHostAddress peer = PeerAddress(handle);
    if (peer.isNull() || m_limit.Refuses(peer) || (m_accepts && !m_accepts(handle))) {
        ::close(handle);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(handle);
        return;
    }
    if (!m_limit.Admit(socket, this)) return;
    addPendingConnection(socket);
    // newConnection() follows from QTcpServer once this returns.
}
