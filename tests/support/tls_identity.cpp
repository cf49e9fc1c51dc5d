#include "support/tls_identity.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace quillmoss::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

bool addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) {
        return false;
    }
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

std::string toPem(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    if (bio && PEM_write_bio_X509(bio, certificate) == 1) {
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, std::size_t(size));
    }
    BIO_free(bio);
    return pem;
}

// Hashes the DER the key itself encodes to, not the certificate's copy.
std::string fingerprintOf(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    int size = i2d_PUBKEY(key, &der);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    std::string text;
    if (size > 0 &&
        EVP_Digest(der, std::size_t(size), digest, &digestSize, EVP_sha256(), nullptr) == 1) {
        char byte[3];
        for (unsigned int i = 0; i < digestSize; ++i) {
            std::snprintf(byte, sizeof byte, "%02x", digest[i]);
            text += byte;
        }
    }
    OPENSSL_free(der);
    return text;
}

}  // namespace

TlsIdentity::TlsIdentity(CertificateDates dates) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateFree> certificate(X509_new());
    if (!key || !certificate) {
        return;
    }
    X509* c = certificate.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    constexpr long day = 86400;
    long from = dates == CertificateDates::expired       ? -2 * day
                : dates == CertificateDates::notYetValid ? day
                                                         : -3600;
    X509_gmtime_adj(X509_getm_notBefore(c), from);
    X509_gmtime_adj(X509_getm_notAfter(c), from + day);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(c, name);
    if (!addExtension(c, NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(c, NID_subject_alt_name, "IP:127.0.0.1") ||
        X509_sign(c, key.get(), EVP_sha256()) == 0) {
        return;
    }
    certificatePem_ = toPem(c);
    publicKeyFingerprint_ = fingerprintOf(key.get());
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate(context, c) != 1 ||
        SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
        SSL_CTX_free(context);
        return;
    }
    context_ = context;
}

TlsIdentity::~TlsIdentity() {
    SSL_CTX_free(context_);
}

}  // namespace quillmoss::test
