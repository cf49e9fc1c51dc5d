#pragma once

// The TLS connection under a Gemini request: non-blocking throughout, every
// wait cut into slices of at most 100 ms that ask keepGoing in between.

#include <openssl/ssl.h>

#include <chrono>
#include <memory>
#include <string>

#include "net/gemini.h"

namespace quillmoss {

using GeminiClock = std::chrono::steady_clock;

struct SslContextFree {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

struct GeminiConnection {
    GeminiConnection() = default;
    GeminiConnection(const GeminiConnection&) = delete;
    GeminiConnection& operator=(const GeminiConnection&) = delete;
    ~GeminiConnection();

    int fd = -1;
    std::unique_ptr<SSL_CTX, SslContextFree> context;
    std::unique_ptr<SSL, SslFree> ssl;
};

// Resolves host (brackets around an IPv6 address allowed), connects to the
// first address that answers and completes a TLS 1.2 or later handshake,
// with SNI unless host is an address, all before deadline. The certificate
// is not verified here. detail gets the reason of a lookup or TLS failure.
GeminiFailure openGeminiConnection(const std::string& host, const std::string& port,
                                   GeminiClock::time_point deadline, const KeepGoing& keepGoing,
                                   GeminiConnection& connection, std::string& detail);

// Sends all of bytes; the stall limit applies.
GeminiFailure sendGemini(GeminiConnection& connection, std::string_view bytes,
                         std::chrono::milliseconds stallTime, const KeepGoing& keepGoing);

// Appends what arrives to into until the server closes the connection or
// until stop(into) is true after an arrival; fewer bytes than one a second
// over stallTime, or no end by deadline, give up with timedOut.
GeminiFailure receiveGemini(GeminiConnection& connection, std::string& into,
                            std::chrono::milliseconds stallTime, GeminiClock::time_point deadline,
                            const KeepGoing& keepGoing,
                            const std::function<bool(const std::string&)>& stop);

}  // namespace quillmoss
