#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace quillmoss::test {

// A freshly made self-signed certificate for 127.0.0.1 with its key, and a
// TLS server context that presents it.
class TlsIdentity {
  public:
    TlsIdentity();
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    bool ok() const { return context_ != nullptr; }
    SSL_CTX* context() const { return context_; }
    // The certificate in PEM form, for a client that chooses to trust it.
    const std::string& certificatePem() const { return certificatePem_; }

  private:
    SSL_CTX* context_ = nullptr;
    std::string certificatePem_;
};

}  // namespace quillmoss::test
