/*
 * Speaks HTTP/1.1 by hand over a new loopback QTcpSocket for each request, to the port and token
 * read from the presentation's runtime file. Send writes one request with Content-Length and reads
 * until the server closes or `patience` passes without new data. It then takes the status from the
 * status line and the JSON from after the blank line. WaitFrames polls State until the frame
 * counter has grown by enough.
 */
#include "tests/support/channel_client.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>

#include "tests/support/child_process.h"

ChannelClient::ChannelClient(const std::string& runtimeFile, std::chrono::milliseconds patience)
    : m_patience(patience) {
    QFile file(QString::fromStdString(runtimeFile));
    // An unreadable file leaves m_port at 0 and the token empty.
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    m_port = quint16(QUrl(json.value("url").toString()).port());
    m_token = json.value("token").toString().toLatin1();
}

ChannelAnswer ChannelClient::Send(const QByteArray& method, const QByteArray& path,
                                  const QByteArray& body, bool withToken) const {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    ChannelAnswer answer;
    // Without a connection the answer keeps status 0 and empty JSON.
    if (!socket.waitForConnected(int(m_patience.count()))) return answer;
    QByteArray request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (withToken) request += "Authorization: Bearer " + m_token + "\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);
    // The server closes the connection after its answer.
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState &&
           socket.waitForReadyRead(int(m_patience.count()))) {
        received += socket.readAll();
    }
    received += socket.readAll();
    // "HTTP/1.1 200 OK" split on spaces gives "200" as its second item; with nothing received, the
    // missing item gives 0.
    answer.status = received.split(' ').value(1).toInt();
    answer.json = QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
    return answer;
}

bool ChannelClient::WaitFrames(const QJsonObject& since, int count) const {
    const double frames = since.value("frames").toDouble();
    // WaitUntil retries every 50 ms, and each try is a full GET, until the count reaches since +
    // count or patience runs out.
    return WaitUntil([&] { return State().value("frames").toDouble() >= frames + count; },
                     m_patience);
}
