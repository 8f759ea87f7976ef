/*
 * Finds the addresses under which a phone could reach the page server, turns them into page URLs,
 * and judges whether a request's Host header names this computer. LocalAddresses filters and
 * orders the interfaces' addresses, and PageAddresses builds its URLs on that list unless one
 * address was chosen. ListenAddress turns the same choice into the address to bind.
 */
#include "remote/page_addresses.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QUrl>

#include <algorithm>

namespace {

bool Reachable(const QHostAddress& address) {
    return !address.isLoopback() && !address.isLinkLocal() && !address.isNull() &&
           (address.protocol() == QAbstractSocket::IPv4Protocol ||
            address.protocol() == QAbstractSocket::IPv6Protocol);
}

QString PageAddress(const QHostAddress& address, quint16 port) {
    QUrl url;
    url.setScheme("http");
    url.setHost(address.toString());
    url.setPort(port);
    url.setPath("/");
    return url.toString();
}

}  // namespace

QStringList LocalAddresses() {
    QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    // Keeps only IPv4 and IPv6 addresses that are neither loopback, link-local nor null.
    addresses.removeIf([](const QHostAddress& address) { return !Reachable(address); });
    // A phone on home Wi-Fi almost always reaches the IPv4 address.
    std::stable_sort(addresses.begin(), addresses.end(),
                     [](const QHostAddress& a, const QHostAddress& b) {
                         // This is a strict ordering that is true only when a is IPv4 and b is
                         // not, so stable_sort moves IPv4 ahead and keeps the interfaces' order
                         // within each group.
                         return a.protocol() == QAbstractSocket::IPv4Protocol &&
                                b.protocol() != QAbstractSocket::IPv4Protocol;
                     });
    QStringList names;
    for (const QHostAddress& address : addresses) names.append(address.toString());
    // The first copy of each text is kept, so the IPv4-first order stands.
    names.removeDuplicates();
    return names;
}

QHostAddress ListenAddress(const QString& chosen) {
    return chosen.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(chosen);
}

QStringList PageAddresses(const QString& chosen, quint16 port) {
    QStringList hosts = chosen.isEmpty() ? LocalAddresses() : QStringList{chosen};
    // With no reachable address, the page is still offered on the loopback address.
    if (hosts.isEmpty()) hosts.append("127.0.0.1");
    QStringList pages;
    for (const QString& host : hosts) pages.append(PageAddress(QHostAddress(host), port));
    return pages;
}

bool IsOwnHost(const QByteArray& host) {
    // The Host value is parsed in strict mode as a URL's authority, so a port is accepted and set
    // aside, while user info or anything that adds a path is refused.
    const QUrl url(QString::fromLatin1("http://" + host.trimmed() + "/"), QUrl::StrictMode);
    if (!url.isValid() || !url.userInfo().isEmpty() || url.path() != "/") return false;
    const QString name = url.host();
    // Any literal IPv4 or IPv6 address counts as this computer's.
    if (!QHostAddress(name).isNull()) return true;
    const QString own = QHostInfo::localHostName().toLower();
    // Otherwise only localhost, the host name, or the host name followed by .local will do. An
    // empty host name matches only localhost.
    return name == "localhost" || (!own.isEmpty() && (name == own || name == own + ".local"));
}
