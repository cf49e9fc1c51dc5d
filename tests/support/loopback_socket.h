#pragma once

// The socket work every loopback test server does: listening on a free
// port of 127.0.0.1, reading a request head, freeing a TLS session, and for
// the stand-alone servers, telling their port and serving until killed.

#include <openssl/ssl.h>

namespace quillmoss::test {

// A listening socket on 127.0.0.1 with a free port, which goes to port; -1
// on failure.
int listenOnLoopback(int& port, int backlog = 16);

// Reads from fd up to the blank line that ends an HTTP request head; false
// when the client hangs up or fails first.
bool readRequestHead(int fd);

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// Prints the port on a line of its own for the script that started the
// server, then leaves the serving to other threads until the process is
// killed.
[[noreturn]] void announcePortAndServe(int port);

}  // namespace quillmoss::test
