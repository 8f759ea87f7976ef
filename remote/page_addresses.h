#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

// LocalAddresses()
// This computer's addresses a phone could reach, IPv4 first: neither loopback nor link-local.
//   {"192.168.1.20", "fd00::3"}
QStringList LocalAddresses();

// ListenAddress()
// Where the server listens for the chosen address: every network for an empty one.
//   ListenAddress("") == QHostAddress::Any, ListenAddress("192.168.1.20") == 192.168.1.20
QHostAddress ListenAddress(const QString& chosen);

// PageAddresses()
// The page's address on each of this computer's addresses the server listens on: the chosen
// one, or every local address (this computer's own when there is none).
//   PageAddresses("192.168.1.20", 47380) == {"http://192.168.1.20:47380/"}
//   PageAddresses("fd00::3", 47380)      == {"http://[fd00::3]:47380/"}
QStringList PageAddresses(const QString& chosen, quint16 port);
