#include "support/loopback_server.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>

#include "net/http_status.h"
#include "support/loopback_socket.h"

namespace quillmoss::test {

namespace {

// A plain or TLS connection, read and written the same way.
struct Connection {
    int fd;
    std::unique_ptr<SSL, SslFree> ssl;

    long receive(char* buffer, std::size_t size) {
        if (ssl) {
            return SSL_read(ssl.get(), buffer, int(size));
        }
        return ::recv(fd, buffer, size, 0);
    }
    bool sendAll(std::string_view bytes) {
        while (!bytes.empty()) {
            long n = ssl ? SSL_write(ssl.get(), bytes.data(), int(bytes.size()))
                         : ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                return false;  // the client went away, as it may mid-answer
            }
            bytes.remove_prefix(std::size_t(n));
        }
        return true;
    }
};

// An HTTP request ends with an empty line; a Gopher request is one line.
bool requestComplete(const std::string& bytes) {
    std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string::npos) {
        return false;
    }
    std::string_view first(bytes.data(), lineEnd);
    if (first.ends_with('\r')) {
        first.remove_suffix(1);
    }
    bool http = first.size() >= 8 && first.substr(first.size() - 8, 5) == "HTTP/";
    return !http || bytes.find("\r\n\r\n") != std::string::npos;
}

LoopbackRequest parseRequest(std::string raw) {
    LoopbackRequest request;
    std::string_view first(raw.data(), raw.find('\n'));
    if (first.ends_with('\r')) {
        first.remove_suffix(1);
    }
    if (raw.find("\r\n\r\n") != std::string::npos) {
        std::size_t space = first.find(' ');
        std::size_t last = first.rfind(' ');
        request.method = first.substr(0, space);
        request.target = first.substr(space + 1, last - space - 1);
    } else {
        request.target = first;
    }
    request.raw = std::move(raw);
    return request;
}

}  // namespace

LoopbackServer::LoopbackServer(LoopbackHandler handler, const TlsIdentity* tls)
    : LoopbackServer(LoopbackScript([handler = std::move(handler)](const LoopbackRequest& request) {
                         return LoopbackReply{handler(request)};
                     }),
                     tls) {}

LoopbackServer::LoopbackServer(LoopbackScript script, const TlsIdentity* tls)
    : script_(std::move(script)), tls_(tls) {
    if (tls_) {
        // TLS writes go through plain write(), which would raise SIGPIPE when a
        // client hangs up mid-answer.
        std::signal(SIGPIPE, SIG_IGN);
    }
    listener_ = listenOnLoopback(port_);
    if (listener_ < 0) {
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::string LoopbackServer::url(std::string_view scheme, std::string_view path) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

std::string LoopbackServer::firstHandshakeFailure() const {
    std::unique_lock lock(mutex_);
    handshakeFailed_.wait_for(lock, std::chrono::seconds(10),
                              [this] { return !handshakeFailures_.empty(); });
    return handshakeFailures_.empty() ? std::string() : handshakeFailures_.front();
}

void LoopbackServer::serve() {
    while (!stopping_) {
        pollfd waiting = {listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // A client that stops talking must not hang the test.
        timeval timeout = {5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        answer(fd);
        ::close(fd);
    }
}

void LoopbackServer::answer(int fd) {
    Connection connection{fd, nullptr};
    if (tls_) {
        connection.ssl.reset(SSL_new(tls_->context()));
        SSL_set_fd(connection.ssl.get(), fd);
        ERR_clear_error();
        if (SSL_accept(connection.ssl.get()) != 1) {
            const char* reason = ERR_reason_error_string(ERR_peek_last_error());
            {
                std::lock_guard lock(mutex_);
                handshakeFailures_.push_back(reason ? reason : "unknown");
            }
            handshakeFailed_.notify_all();
            return;
        }
    }
    std::string raw;
    char buffer[4096];
    while (!requestComplete(raw)) {
        long n = connection.receive(buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        raw.append(buffer, std::size_t(n));
    }
    LoopbackRequest request = parseRequest(std::move(raw));
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    LoopbackReply reply = script_(request);
    bool sent = connection.sendAll(reply.bytes);
    if (reply.reset) {
        // Closing with a zero linger time aborts the connection.
        linger abort = {1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        return;
    }
    if (sent && connection.ssl) {
        SSL_shutdown(connection.ssl.get());
    }
    ::shutdown(fd, SHUT_WR);
}

LoopbackServer serving(HttpAnswer answer) {
    return LoopbackServer(
        [answer](const LoopbackRequest& request) { return httpAnswer(request, answer); });
}

std::vector<std::string> requestMethods(const LoopbackServer& server) {
    std::vector<std::string> seen;
    for (const LoopbackRequest& request : server.requests()) {
        seen.push_back(request.method);
    }
    return seen;
}

std::string httpAnswer(const LoopbackRequest& request, const HttpAnswer& answer) {
    std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                        std::string(standardReasonPhrase(answer.status)) + "\r\n";
    if (!answer.contentType.empty()) {
        bytes += "Content-Type: " + answer.contentType + "\r\n";
    }
    if (answer.announceLength) {
        std::size_t length = answer.announcedLength.value_or(answer.body.size());
        bytes += "Content-Length: " + std::to_string(length) + "\r\n";
    }
    bytes += answer.extraHeaders;
    bytes += "Connection: close\r\n\r\n";
    if (request.method != "HEAD") {
        bytes += answer.body;
    }
    return bytes;
}

int closedPort() {
    // A port that was just listened on and is closed again refuses.
    int port = 0;
    int fd = listenOnLoopback(port);
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

}  // namespace quillmoss::test
