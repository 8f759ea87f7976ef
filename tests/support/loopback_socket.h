#pragma once

#include <cstdint>
#include <string>

// Plain sockets to a server on this computer, for tests that speak to it as another program
// would, byte by byte, without Qt.

// A TCP connection to 127.0.0.1:`port`; -1 when it cannot be made. The caller closes it.
int ConnectLoopback(uint16_t port);

// Sends all of `bytes`, or as much as the server takes before it closes the connection; false
// then.
bool SendAll(int descriptor, const std::string& bytes);
