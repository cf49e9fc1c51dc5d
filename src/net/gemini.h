#pragma once

// Gemini requests over TLS: one request, and a chain of them that follows
// redirects. Certificates are checked against the known hosts (trust on
// first use), never against certificate authorities.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "net/gemini_header.h"
#include "net/known_hosts.h"
#include "net/transfer.h"

namespace quillmoss {

// Why a request brought no answer. An answer with a failure status (4x, 5x,
// 6x) is an answer: its failure is none.
enum class GeminiFailure {
    none,
    badUrl,                  // not a gemini:// address with a host, or one with user info
    urlTooLong,              // over maxGeminiUrlBytes; refused before connecting
    lookupFailed,            // the host name did not resolve
    connectFailed,           // no address of the host took the connection
    timedOut,                // no connection and handshake, or no whole header, in time; or
                             // the transfer stalled
    cancelled,               // keepGoing said no
    tlsFailed,               // the handshake failed, or the connection broke
    certificateExpired,      // the server's certificate is past its notAfter
    certificateNotYetValid,  // the server's certificate is before its notBefore
    certificateChanged,      // another key than the stored one, which has not expired
    knownHostsUnreadable,    // the known hosts are there but cannot be read; detail says why
    badHeader,               // the answer does not start with a valid header line
    headerTooLong,           // no line end within maxGeminiHeaderBytes
    bodyTooLarge,            // the body passes GeminiLimits::maxBodyBytes
    redirectNotGemini,       // a 3x whose target is not a gemini:// address
    redirectLoop,            // a 3x back to an address met in the same chain
    tooManyRedirects,        // a 3x after maxGeminiRedirects redirects in a row
};

// By default those of every transfer and of a page.
struct GeminiLimits {
    // For the connection and the TLS handshake together.
    std::chrono::milliseconds connectTimeout{TransferLimits{}.connectTimeoutMs};
    // The transfer is given up when fewer bytes than one a second arrive in
    // a time this long.
    std::chrono::milliseconds stallTime{std::chrono::seconds(TransferLimits{}.stallSeconds)};
    // The whole header must have arrived within this time of the start of
    // the connection.
    std::chrono::milliseconds headerTimeout{TransferLimits{}.geminiHeaderTimeoutMs};
    std::size_t maxBodyBytes = maxPageBytes;
};

struct GeminiResponse {
    GeminiFailure failure = GeminiFailure::none;
    int status = 0;    // 10 to 69 when failure is none
    std::string meta;  // as sent
    std::string body;  // only for 2x
    std::string url;   // the address that was asked last (after redirects)
    // What the server presented, once the handshake is done: the argument
    // for trustKnownHost after certificateChanged.
    KnownHost certificate;
    // Accepted, but the known hosts could not be updated: why.
    std::string knownHostsWriteFailure;
    // The TLS library's, the resolver's or the known hosts' reason, if any.
    std::string detail;
};

// Asked at least every 100 ms while a request waits; false cancels it. An
// empty one never cancels.
using KeepGoing = std::function<bool()>;

// One request for url (a gemini:// address; the port is 1965 unless given):
// TLS 1.2 or later with the host name as SNI, the certificate checked against
// the known hosts before the address is sent, then the header and, for 2x,
// the body up to the closed connection. Redirects are returned, not followed.
GeminiResponse fetchGemini(const std::string& url, const KeepGoing& keepGoing,
                           const GeminiLimits& limits = {});

// For messages: the status and meta of an answer, "51 Not found" (or "51"
// without a meta).
std::string geminiStatusAndMeta(const GeminiResponse& response);

// For messages: " (detail)" of a request that failed, or nothing when the
// response has no detail.
std::string parenthesizedDetail(const GeminiResponse& response);

// No chain of redirects is followed further.
inline constexpr int maxGeminiRedirects = 5;

// Called with the target of each redirect before it is requested.
using GeminiRedirectSeen = std::function<void(const std::string& target)>;

// fetchGemini, then each 3x's target (resolved against the address that
// answered) in turn, up to maxGeminiRedirects in a row, only to gemini://
// addresses and never back to one already asked. The response is the last
// one, with url the address that gave it.
GeminiResponse fetchGeminiFollowing(const std::string& url, const KeepGoing& keepGoing,
                                    const GeminiRedirectSeen& redirectSeen,
                                    const GeminiLimits& limits = {});

}  // namespace quillmoss
