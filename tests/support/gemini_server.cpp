#include "support/gemini_server.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include "support/loopback_socket.h"

namespace quillmoss::test {

namespace {

bool sendAll(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        int n = SSL_write(ssl, bytes.data(), int(bytes.size()));
        if (n <= 0) {
            return false;  // the client went away, as it may mid-answer
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

GeminiServer::GeminiServer(GeminiScript script, const TlsIdentity& identity)
    : script_(std::move(script)), identity_(&identity) {
    // TLS writes go through plain write(), which would raise SIGPIPE when a
    // client hangs up mid-answer.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = listenOnLoopback(port_);
    if (listener_ >= 0) {
        thread_ = std::thread([this] { serve(); });
    }
}

GeminiServer::~GeminiServer() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (listener_ >= 0) {
        ::close(listener_);
    }
}

std::string GeminiServer::url(std::string_view path) const {
    return "gemini://" + hostPort() + std::string(path);
}

std::string GeminiServer::hostPort() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> GeminiServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> GeminiServer::serverNames() const {
    std::lock_guard lock(mutex_);
    return serverNames_;
}

void GeminiServer::serve() {
    while (!stopping_) {
        pollfd waiting = {listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        ++connections_;
        // A client that stops talking must not hang the test.
        timeval timeout = {5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        answer(fd);
        ::close(fd);
    }
}

void GeminiServer::answer(int fd) {
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(identity_.load()->context()));
    SSL_set_fd(ssl.get(), fd);
    if (SSL_accept(ssl.get()) != 1) {
        return;
    }
    {
        const char* name = SSL_get_servername(ssl.get(), TLSEXT_NAMETYPE_host_name);
        std::lock_guard lock(mutex_);
        serverNames_.push_back(name ? name : "");
    }
    std::string line;
    char buffer[4096];
    while (line.find("\r\n") == std::string::npos && line.size() < 4096) {
        int n = SSL_read(ssl.get(), buffer, int(sizeof buffer));
        if (n <= 0) {
            return;
        }
        line.append(buffer, std::size_t(n));
    }
    line = line.substr(0, line.find("\r\n"));
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(line);
    }
    GeminiReply reply = script_(line);
    if (reply.silent) {
        // Until the client hangs up (readable at its end of stream) or the
        // test is over.
        pollfd waiting = {fd, POLLIN, 0};
        while (!stopping_ && ::poll(&waiting, 1, 50) == 0) {
        }
        return;
    }
    bool sent = true;
    if (reply.byteGap.count() > 0) {
        std::size_t quick = std::min(reply.slowFrom, reply.bytes.size());
        sent = sendAll(ssl.get(), std::string_view(reply.bytes).substr(0, quick));
        for (std::size_t i = quick; sent && i < reply.bytes.size() && !stopping_; ++i) {
            std::this_thread::sleep_for(reply.byteGap);
            sent = sendAll(ssl.get(), std::string_view(reply.bytes).substr(i, 1));
        }
    } else {
        sent = sendAll(ssl.get(), reply.bytes);
    }
    if (sent) {
        SSL_shutdown(ssl.get());
    }
    ::shutdown(fd, SHUT_WR);
}

MuteListener::MuteListener() {
    fd_ = listenOnLoopback(port_);
}

MuteListener::~MuteListener() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace quillmoss::test
