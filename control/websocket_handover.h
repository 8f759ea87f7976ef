#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// WebSocketHandover
// Hands connections that asked for a WebSocket to a QWebSocketServer for the handshake and keeps
// each one until its WebSocket is accepted. The WebSocket does not own the connection it was made
// from, so the connection then goes with it; a handshake that fails leaves the connection to us
// and it goes when it closes. Connections are told apart by the client's address and port.
class WebSocketHandover : public QObject {
    Q_OBJECT

public:
    WebSocketHandover(QWebSocketServer& server, QObject* owner);

    // Gives `connection` (its request head unread) to the server for the handshake; `owner`
    // becomes its parent.
    void HandOver(QTcpSocket* connection);
    // Ties the connection `socket` was made from to `socket`, whose parent becomes `owner`;
    // returns that connection (none when it is not known).
    QTcpSocket* Adopt(QWebSocket* socket);

private:
    QWebSocketServer& m_server;
    QObject* m_owner;
    QHash<QString, QPointer<QTcpSocket>> m_upgrading;
};
