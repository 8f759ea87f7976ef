/*
 * Passes TCP connections that asked for a WebSocket to a QWebSocketServer and keeps each in
 * m_upgrading, keyed by the client's address and port, until Adopt() takes it out. Until then the
 * connection's own disconnect deletes it; afterwards the WebSocket's destruction does.
 */
#include "control/websocket_handover.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace {

QString ClientKey(const QHostAddress& address, quint16 port) {
    return address.toString() + ' ' + QString::number(port);
}

}  // namespace

WebSocketHandover::WebSocketHandover(QWebSocketServer& server, QObject* owner)
    : QObject(owner), m_server(server), m_owner(owner) {}

void WebSocketHandover::HandOver(QTcpSocket* connection) {
    connection->setParent(m_owner);
    const QString key = ClientKey(connection->peerAddress(), connection->peerPort());
    m_upgrading.insert(key, connection);
    connect(connection, &QAbstractSocket::disconnected, this, [this, connection, key] {
        const auto it = m_upgrading.find(key);
        // The entry may already be gone, because Adopt() took it, or may hold a newer connection
        // from the same address and port; only this exact connection is erased and deleted.
        if (it == m_upgrading.end() || it.value() != connection) return;
        m_upgrading.erase(it);
        connection->deleteLater();
    });
    m_server.handleConnection(connection);
}

QTcpSocket* WebSocketHandover::Adopt(QWebSocket* socket) {
    socket->setParent(m_owner);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    const QPointer<QTcpSocket> connection =
        m_upgrading.take(ClientKey(socket->peerAddress(), socket->peerPort()));
    connect(socket, &QObject::destroyed, this, [connection] {
        if (connection) connection->deleteLater();
    });
    return connection.data();
}
