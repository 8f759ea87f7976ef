// connection_flood <port> <count>: a ConnectionFlood on 127.0.0.1 from a process of its own, so
// that a test can run it as another user (runuser -u nobody). Prints "flooding" once each
// connection has been opened twice and stops when its standard input closes.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/connection_flood.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: connection_flood <port> <count>\n");
        return 2;
    }
    ConnectionFlood::Settings settings;
    settings.port = uint16_t(std::atoi(argv[1]));
    settings.count = std::atoi(argv[2]);
    ConnectionFlood flood(settings);
    // Every connection has been made, and the ones the server closed made again.
    while (flood.Opened() < 2 * settings.count) ::usleep(10000);
    std::printf("flooding\n");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
