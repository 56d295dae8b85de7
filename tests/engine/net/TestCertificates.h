#pragma once
// Certificates made at test time: a private CA and server certificates it
// signs, so TLS can be tested on 127.0.0.1 with verification left on.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <string>

namespace nettest {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

struct Credential {
    KeyPtr key;
    CertPtr cert;
};

// A self-signed authority valid for a day.
Credential MakeAuthority(const std::string& commonName);
// A server certificate for `subjectAltName` ("IP:127.0.0.1,DNS:localhost"), signed by `issuer`.
Credential MakeServerCertificate(const Credential& issuer, const std::string& subjectAltName);
// Writes the certificate as PEM; false on failure.
bool WritePem(const Credential& credential, const std::filesystem::path& file);

}  // namespace nettest
