#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/tls_identity.h"

namespace quillmoss::test {

// What a scripted Gemini server sends after reading a request line.
struct GeminiReply {
    std::string bytes;  // header and body exactly as sent; the connection closes after them
    // Sent one byte at a time with this pause before each, for a slow server;
    // the first slowFrom bytes go at once.
    std::chrono::milliseconds byteGap{0};
    // Sends nothing and keeps the connection open until the client hangs up
    // or the server stops.
    bool silent = false;
    std::size_t slowFrom = 0;
};

// Called with the request line without its CRLF.
using GeminiScript = std::function<GeminiReply(const std::string& request)>;

// A Gemini server on 127.0.0.1 with a port of its own, one connection at a
// time on one thread, presenting a TLS identity that a test may swap.
class GeminiServer {
  public:
    GeminiServer(GeminiScript script, const TlsIdentity& identity);
    ~GeminiServer();
    GeminiServer(const GeminiServer&) = delete;
    GeminiServer& operator=(const GeminiServer&) = delete;

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    // gemini://127.0.0.1:PORT followed by path.
    std::string url(std::string_view path) const;
    // host:port as the known hosts store it.
    std::string hostPort() const;
    // The identity the connections after this call present.
    void present(const TlsIdentity& identity) { identity_ = &identity; }

    int connections() const { return connections_; }
    // The request lines read, in order: none from a client that hung up
    // after the handshake.
    std::vector<std::string> requests() const;
    // The server name each completed handshake asked for ("" for none).
    std::vector<std::string> serverNames() const;

  private:
    void serve();
    void answer(int fd);

    GeminiScript script_;
    std::atomic<const TlsIdentity*> identity_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<std::string> serverNames_;
    std::thread thread_;
};

// A port on 127.0.0.1 that takes connections into its backlog but never
// accepts them, so a TLS handshake there never gets an answer.
class MuteListener {
  public:
    MuteListener();
    ~MuteListener();
    MuteListener(const MuteListener&) = delete;
    MuteListener& operator=(const MuteListener&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace quillmoss::test
