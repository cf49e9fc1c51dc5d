#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace quillmoss::test {

// When a certificate is valid: from an hour ago for a day, or a day that
// ended yesterday, or a day that starts tomorrow.
enum class CertificateDates { current, expired, notYetValid };

// A freshly made self-signed certificate for 127.0.0.1 with a key of its
// own, and a TLS server context that presents it.
class TlsIdentity {
  public:
    explicit TlsIdentity(CertificateDates dates = CertificateDates::current);
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    bool ok() const { return context_ != nullptr; }
    SSL_CTX* context() const { return context_; }
    // The certificate in PEM form, for a client that chooses to trust it.
    const std::string& certificatePem() const { return certificatePem_; }
    // SHA-256 of the key's SubjectPublicKeyInfo in DER, in lowercase hex.
    const std::string& publicKeyFingerprint() const { return publicKeyFingerprint_; }

  private:
    SSL_CTX* context_ = nullptr;
    std::string certificatePem_;
    std::string publicKeyFingerprint_;
};

}  // namespace quillmoss::test
