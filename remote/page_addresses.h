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

// IsOwnHost()
// Whether a request's Host header names this computer as a phone reaches it: an IP address, or
// this computer's name. Anything else is a page of another site whose name was pointed at this
// computer ("DNS rebinding"), which has no business here.
//   IsOwnHost("192.168.1.20:47380") == true, IsOwnHost("[fd00::3]:47380") == true,
//   IsOwnHost("evil.example:47380") == false
bool IsOwnHost(const QByteArray& host);
