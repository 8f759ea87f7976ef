#include "control/connection_limit.h"

#include <QObject>
#include <QTcpSocket>

#include <utility>

bool ConnectionLimit::Admit(QTcpSocket* socket, QObject* context) {
    if (*m_open >= m_largest) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    ++*m_open;
    const auto counted = std::make_shared<bool>(true);
    const auto release = [open = m_open, counted] {
        if (std::exchange(*counted, false)) --*open;
    };
    QObject::connect(socket, &QAbstractSocket::disconnected, context, release);
    QObject::connect(socket, &QObject::destroyed, context, release);
    return true;
}
