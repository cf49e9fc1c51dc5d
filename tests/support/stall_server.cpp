// A server on 127.0.0.1 whose downloads never finish, for tests of what the
// browser does while one is under way. Prints the port, then answers every
// HTTP request with a head announcing 1,000,000 bytes of application/pdf
// and the first 1,000 of them, prints "sent" and keeps the connection open
// without sending more, until it is killed. With "hold" it answers nothing
// at all: it accepts, prints "held" and keeps every connection open.
//   stall-server [hold]

#include <sys/socket.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/loopback_socket.h"

int main(int argc, char** argv) {
    const bool hold = argc == 2 && std::string(argv[1]) == "hold";
    int port = 0;
    int listener = quillmoss::test::listenOnLoopback(port);
    if (listener < 0) {
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);

    std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 1000000\r\n\r\n" +
        std::string(1000, 'p');
    std::vector<int> held;  // open until the process ends
    for (;;) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        if (hold) {
            std::printf("held\n");
            std::fflush(stdout);
        } else if (quillmoss::test::readRequestHead(fd) &&
                   ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) > 0) {
            std::printf("sent\n");
            std::fflush(stdout);
        }
        held.push_back(fd);
    }
}
