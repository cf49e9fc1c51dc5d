#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/tls_identity.h"

namespace quillmoss::test {

// One request as the server read it: an HTTP request head, or the selector
// line a Gopher client sends.
struct LoopbackRequest {
    std::string method;  // "GET", "HEAD", ...; empty for Gopher
    std::string target;  // the request target, or the selector without its line end
    std::string raw;     // every byte read
};

// The exact bytes to answer a request with; the connection is closed after
// them, so an answer may announce more or less than it sends.
using LoopbackHandler = std::function<std::string(const LoopbackRequest&)>;

// An answer that may end in a reset: after the bytes the connection is
// aborted (TCP RST) instead of closed, as by a server that crashed.
struct LoopbackReply {
    std::string bytes;
    bool reset = false;
};
using LoopbackScript = std::function<LoopbackReply(const LoopbackRequest&)>;

// A scripted server on 127.0.0.1 with a port of its own, one connection at
// a time on one thread. It tells HTTP from Gopher by the request line, so
// one server answers both. With a TLS identity every connection starts with
// a TLS handshake.
class LoopbackServer {
  public:
    explicit LoopbackServer(LoopbackHandler handler, const TlsIdentity* tls = nullptr);
    explicit LoopbackServer(LoopbackScript script, const TlsIdentity* tls = nullptr);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    // scheme://127.0.0.1:PORT followed by path.
    std::string url(std::string_view scheme, std::string_view path) const;
    std::vector<LoopbackRequest> requests() const;
    // Forgets the requests seen so far: a server that lives for a whole fuzz
    // run would otherwise keep every one.
    void clearRequests();
    // Why the first TLS handshake that failed did, as the TLS library names
    // it; waits up to ten seconds for one (the client may hang up before the
    // server has read its alert). Empty when none failed.
    std::string firstHandshakeFailure() const;

  private:
    void serve();
    void answer(int fd);

    LoopbackScript script_;
    const TlsIdentity* tls_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable handshakeFailed_;
    std::vector<LoopbackRequest> requests_;
    std::vector<std::string> handshakeFailures_;
    std::thread thread_;
};

// An HTTP answer. The head always says "Connection: close".
struct HttpAnswer {
    int status = 200;
    std::string contentType = {};  // no header when empty
    std::string body = {};
    // Content-Length: the body's size unless given; announceLength false
    // sends no length at all (the end of the body is the closed connection).
    std::optional<std::size_t> announcedLength = {};
    bool announceLength = true;
    std::string extraHeaders = {};  // whole header lines, each ending in "\r\n"
};

// The bytes of answer for request: the head, and the body unless the request
// is a HEAD.
std::string httpAnswer(const LoopbackRequest& request, const HttpAnswer& answer);

// A server that gives the same answer to every request.
LoopbackServer serving(HttpAnswer answer);

// The methods of the requests a server has seen, in order.
std::vector<std::string> requestMethods(const LoopbackServer& server);

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace quillmoss::test
