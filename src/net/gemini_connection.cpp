#include "net/gemini_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>
#include <algorithm>
#include <cerrno>

namespace quillmoss {

namespace {

constexpr std::chrono::milliseconds slice{100};
constexpr std::size_t readSize = 16384;

struct AddressesFree {
    void operator()(addrinfo* addresses) const { ::freeaddrinfo(addresses); }
};

// TLS writes go through write(), which raises SIGPIPE when the server has
// hung up; the signal is held back and dropped while the guard lives.
struct SigpipeGuard {
    SigpipeGuard() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe, &saved);
    }
    ~SigpipeGuard() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending && sigismember(&pending, SIGPIPE) == 1) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            timespec now = {0, 0};
            sigtimedwait(&pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

    sigset_t saved;
    bool wasPending = false;
};

// Waits until fd is ready for events or deadline passes, asking keepGoing
// before every slice.
GeminiFailure waitReady(int fd, short events, GeminiClock::time_point deadline,
                        const KeepGoing& keepGoing) {
    for (;;) {
        if (keepGoing && !keepGoing()) {
            return GeminiFailure::cancelled;
        }
        GeminiClock::time_point now = GeminiClock::now();
        if (now >= deadline) {
            return GeminiFailure::timedOut;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        int wait = int(std::clamp(left, std::chrono::milliseconds(1), slice).count());
        pollfd waiting = {fd, events, 0};
        int ready = ::poll(&waiting, 1, wait);
        if (ready > 0) {
            return GeminiFailure::none;
        }
        if (ready < 0 && errno != EINTR) {
            return GeminiFailure::tlsFailed;
        }
    }
}

// What a TLS call that returned result waits for: POLLIN or POLLOUT, else 0
// for an error.
short wantedEvents(SSL* ssl, int result) {
    switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ:
            return POLLIN;
        case SSL_ERROR_WANT_WRITE:
            return POLLOUT;
        default:
            return 0;
    }
}

std::string tlsReason() {
    const char* reason = ERR_reason_error_string(ERR_peek_last_error());
    return reason ? reason : "";
}

bool isAddress(const std::string& host) {
    unsigned char bytes[sizeof(in6_addr)];
    return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

GeminiFailure connectSocket(const std::string& host, const std::string& port,
                            GeminiClock::time_point deadline, const KeepGoing& keepGoing, int& fd,
                            std::string& detail) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int lookup = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    std::unique_ptr<addrinfo, AddressesFree> addresses(found);
    if (lookup != 0) {
        detail = ::gai_strerror(lookup);
        return GeminiFailure::lookupFailed;
    }
    for (addrinfo* address = found; address; address = address->ai_next) {
        fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address->ai_protocol);
        if (fd < 0) {
            continue;
        }
        if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            return GeminiFailure::none;
        }
        if (errno == EINPROGRESS) {
            GeminiFailure waited = waitReady(fd, POLLOUT, deadline, keepGoing);
            if (waited == GeminiFailure::timedOut || waited == GeminiFailure::cancelled) {
                return waited;
            }
            int error = 0;
            socklen_t size = sizeof error;
            if (waited == GeminiFailure::none &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
                return GeminiFailure::none;
            }
        }
        ::close(fd);
        fd = -1;
    }
    return GeminiFailure::connectFailed;
}

}  // namespace

GeminiConnection::~GeminiConnection() {
    ssl.reset();
    if (fd >= 0) {
        ::close(fd);
    }
}

GeminiFailure openGeminiConnection(const std::string& host, const std::string& port,
                                   GeminiClock::time_point deadline, const KeepGoing& keepGoing,
                                   GeminiConnection& connection, std::string& detail) {
    std::string bare = host;
    if (bare.size() >= 2 && bare.front() == '[' && bare.back() == ']') {
        bare = bare.substr(1, bare.size() - 2);
    }
    GeminiFailure connected = connectSocket(bare, port, deadline, keepGoing, connection.fd, detail);
    if (connected != GeminiFailure::none) {
        return connected;
    }
    ERR_clear_error();
    connection.context.reset(SSL_CTX_new(TLS_client_method()));
    SSL_CTX* context = connection.context.get();
    if (!context || SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
        return GeminiFailure::tlsFailed;
    }
    // Self-signed certificates are the rule; the known hosts decide.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    // Many servers close without a TLS close_notify; the closed connection
    // still ends the body.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
    connection.ssl.reset(SSL_new(context));
    SSL* ssl = connection.ssl.get();
    if (!ssl || SSL_set_fd(ssl, connection.fd) != 1 ||
        (!isAddress(bare) && SSL_set_tlsext_host_name(ssl, bare.c_str()) != 1)) {
        return GeminiFailure::tlsFailed;
    }
    SigpipeGuard guard;
    for (;;) {
        int result = SSL_connect(ssl);
        if (result == 1) {
            return GeminiFailure::none;
        }
        short events = wantedEvents(ssl, result);
        if (events == 0) {
            detail = tlsReason();
            return GeminiFailure::tlsFailed;
        }
        GeminiFailure waited = waitReady(connection.fd, events, deadline, keepGoing);
        if (waited != GeminiFailure::none) {
            return waited;
        }
    }
}

GeminiFailure sendGemini(GeminiConnection& connection, std::string_view bytes,
                         std::chrono::milliseconds stallTime, const KeepGoing& keepGoing) {
    SigpipeGuard guard;
    GeminiClock::time_point deadline = GeminiClock::now() + stallTime;
    while (!bytes.empty()) {
        int result = SSL_write(connection.ssl.get(), bytes.data(), int(bytes.size()));
        if (result > 0) {
            bytes.remove_prefix(std::size_t(result));
            deadline = GeminiClock::now() + stallTime;
            continue;
        }
        short events = wantedEvents(connection.ssl.get(), result);
        if (events == 0) {
            return GeminiFailure::tlsFailed;
        }
        GeminiFailure waited = waitReady(connection.fd, events, deadline, keepGoing);
        if (waited != GeminiFailure::none) {
            return waited;
        }
    }
    return GeminiFailure::none;
}

GeminiFailure receiveGemini(GeminiConnection& connection, std::string& into,
                            std::chrono::milliseconds stallTime, GeminiClock::time_point deadline,
                            const KeepGoing& keepGoing,
                            const std::function<bool(const std::string&)>& stop) {
    SigpipeGuard guard;
    // At least one byte a second over each window of stallTime.
    std::size_t needed = std::max<std::size_t>(
        1, std::size_t(std::chrono::duration_cast<std::chrono::seconds>(stallTime).count()));
    GeminiClock::time_point windowEnd = GeminiClock::now() + stallTime;
    std::size_t windowBytes = 0;
    GeminiClock::time_point lastAsked = GeminiClock::now();
    char buffer[readSize];
    for (;;) {
        int result = SSL_read(connection.ssl.get(), buffer, int(sizeof buffer));
        if (result > 0) {
            into.append(buffer, std::size_t(result));
            windowBytes += std::size_t(result);
            if (stop(into)) {
                return GeminiFailure::none;
            }
            // Bytes that never stop coming must still end by the deadline.
            if (GeminiClock::now() >= deadline) {
                return GeminiFailure::timedOut;
            }
            // A fast transfer never waits, and must still be cancellable.
            if (GeminiClock::now() - lastAsked >= slice) {
                lastAsked = GeminiClock::now();
                if (keepGoing && !keepGoing()) {
                    return GeminiFailure::cancelled;
                }
            }
            continue;
        }
        if (SSL_get_error(connection.ssl.get(), result) == SSL_ERROR_ZERO_RETURN) {
            return GeminiFailure::none;
        }
        short events = wantedEvents(connection.ssl.get(), result);
        if (events == 0) {
            return GeminiFailure::tlsFailed;
        }
        GeminiFailure waited =
            waitReady(connection.fd, events, std::min(windowEnd, deadline), keepGoing);
        lastAsked = GeminiClock::now();
        if (waited == GeminiFailure::timedOut) {
            if (windowBytes < needed || lastAsked >= deadline) {
                return GeminiFailure::timedOut;
            }
            windowEnd = GeminiClock::now() + stallTime;
            windowBytes = 0;
        } else if (waited != GeminiFailure::none) {
            return waited;
        }
    }
}

}  // namespace quillmoss
