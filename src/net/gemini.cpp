#include "net/gemini.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <ctime>

#include "net/gemini_connection.h"
#include "net/gemini_url.h"

namespace quillmoss {

namespace {

// SHA-256 of the certificate's SubjectPublicKeyInfo in DER, in lowercase
// hex: a renewed certificate with the same key keeps it. Empty on failure.
std::string publicKeyFingerprint(X509* certificate) {
    unsigned char* der = nullptr;
    int size = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(certificate), &der);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    bool digested = size > 0 && EVP_Digest(der, std::size_t(size), digest, &digestSize,
                                           EVP_sha256(), nullptr) == 1;
    OPENSSL_free(der);
    if (!digested) {
        return {};
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < digestSize; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

bool secondsSince1970(const ASN1_TIME* time, std::int64_t& out) {
    std::tm parts{};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) {
        return false;
    }
    out = std::int64_t(::timegm(&parts));
    return true;
}

// Checks what the server presented: its dates, then its key against the
// known hosts. Fills response.certificate.
GeminiFailure checkCertificate(SSL* ssl, const std::string& hostPort, GeminiResponse& response) {
    X509* certificate = SSL_get0_peer_certificate(ssl);
    KnownHost& seen = response.certificate;
    seen.hostPort = hostPort;
    if (!certificate) {
        response.detail = "no certificate";
        return GeminiFailure::tlsFailed;
    }
    seen.fingerprint = publicKeyFingerprint(certificate);
    if (seen.fingerprint.empty() ||
        !secondsSince1970(X509_get0_notAfter(certificate), seen.notAfter)) {
        response.detail = "unreadable certificate";
        return GeminiFailure::tlsFailed;
    }
    if (X509_cmp_current_time(X509_get0_notBefore(certificate)) > 0) {
        return GeminiFailure::certificateNotYetValid;
    }
    if (X509_cmp_current_time(X509_get0_notAfter(certificate)) < 0) {
        return GeminiFailure::certificateExpired;
    }
    KnownHostCheck check = checkKnownHost(seen, std::int64_t(std::time(nullptr)));
    if (check.store.outcome == StoreUpdateOutcome::cannotRead) {
        response.detail = check.store.reason;
        return GeminiFailure::knownHostsUnreadable;
    }
    if (check.store.outcome == StoreUpdateOutcome::cannotWrite) {
        response.knownHostsWriteFailure = check.store.reason;
    }
    return check.accepted ? GeminiFailure::none : GeminiFailure::certificateChanged;
}

// Reads the header line, which must be whole by deadline, into response;
// bytes keeps what came after it.
GeminiFailure receiveHeader(GeminiConnection& connection, const GeminiLimits& limits,
                            GeminiClock::time_point deadline, const KeepGoing& keepGoing,
                            std::string& bytes, GeminiResponse& response) {
    GeminiFailure received = receiveGemini(
        connection, bytes, limits.stallTime, deadline, keepGoing, [](const std::string& in) {
            return in.find('\n') != std::string::npos || in.size() >= maxGeminiHeaderBytes;
        });
    if (received != GeminiFailure::none) {
        return received;
    }
    std::size_t lineEnd = bytes.find('\n');
    if (lineEnd == std::string::npos) {
        return bytes.size() >= maxGeminiHeaderBytes ? GeminiFailure::headerTooLong
                                                    : GeminiFailure::badHeader;
    }
    if (lineEnd + 1 > maxGeminiHeaderBytes) {
        return GeminiFailure::headerTooLong;
    }
    if (lineEnd == 0 || bytes[lineEnd - 1] != '\r') {
        return GeminiFailure::badHeader;
    }
    std::optional<GeminiHeader> header =
        parseGeminiHeader(std::string_view(bytes).substr(0, lineEnd - 1));
    if (!header) {
        return GeminiFailure::badHeader;
    }
    response.status = header->status;
    response.meta = std::move(header->meta);
    bytes.erase(0, lineEnd + 1);
    return GeminiFailure::none;
}

}  // namespace

std::string geminiStatusAndMeta(const GeminiResponse& response) {
    return std::to_string(response.status) + (response.meta.empty() ? "" : " " + response.meta);
}

std::string parenthesizedDetail(const GeminiResponse& response) {
    return response.detail.empty() ? "" : " (" + response.detail + ")";
}

GeminiResponse fetchGemini(const std::string& url, const KeepGoing& keepGoing,
                           const GeminiLimits& limits) {
    GeminiResponse response;
    response.url = url;
    std::optional<GeminiAddress> address = parseGeminiUrl(url);
    if (!address) {
        response.failure = GeminiFailure::badUrl;
        return response;
    }
    if (address->request.size() > maxGeminiUrlBytes) {
        response.failure = GeminiFailure::urlTooLong;
        return response;
    }
    GeminiConnection connection;
    GeminiClock::time_point start = GeminiClock::now();
    // A server that trickles its header in, each byte in time for the stall
    // limit, is still cut off.
    GeminiClock::time_point headerDeadline = start + limits.headerTimeout;
    response.failure = openGeminiConnection(address->host, address->port,
                                            std::min(start + limits.connectTimeout, headerDeadline),
                                            keepGoing, connection, response.detail);
    if (response.failure != GeminiFailure::none) {
        return response;
    }
    // The address goes only to a server that passed.
    response.failure = checkCertificate(connection.ssl.get(), address->hostPort(), response);
    if (response.failure != GeminiFailure::none) {
        return response;
    }
    response.failure =
        sendGemini(connection, address->request + "\r\n", limits.stallTime, keepGoing);
    if (response.failure != GeminiFailure::none) {
        return response;
    }
    std::string bytes;
    response.failure =
        receiveHeader(connection, limits, headerDeadline, keepGoing, bytes, response);
    if (response.failure != GeminiFailure::none ||
        geminiStatusKind(response.status) != GeminiStatusKind::success) {
        return response;
    }
    if (bytes.size() <= limits.maxBodyBytes) {
        response.failure = receiveGemini(
            connection, bytes, limits.stallTime, GeminiClock::time_point::max(), keepGoing,
            [&limits](const std::string& body) { return body.size() > limits.maxBodyBytes; });
    }
    if (response.failure == GeminiFailure::none && bytes.size() > limits.maxBodyBytes) {
        response.failure = GeminiFailure::bodyTooLarge;
    }
    if (response.failure == GeminiFailure::none) {
        response.body = std::move(bytes);
    }
    return response;
}

}  // namespace quillmoss
