/*
 * Builds X.509 certificates in memory with OpenSSL and writes them out as PEM. Both public makers
 * go the same way: generate a P-256 key, fill in the common fields, set the issuer, add the
 * extensions and sign. Signing has to come last, because the signature covers all that was set
 * before it. An authority must exist before a server certificate, which takes its issuer name, key
 * identifier and signature from it.
 */
#include "tests/engine/net/TestCertificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace nettest {

namespace {

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The issuer is what "keyid" values are read from, and the subject's public key is what "hash"
    // is computed over.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext != nullptr) {
        X509_add_ext(cert, ext, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
    }
}

CertPtr NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial) {
    CertPtr cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

}  // namespace

Credential MakeAuthority(const std::string& commonName) {
    Credential ca;
    ca.key.reset(EVP_EC_gen("P-256"));
    ca.cert = NewCertificate(ca.key.get(), commonName, 1);
    // Issuer and subject are the same name, which together with signing by its own key makes this
    // a root.
    X509_set_issuer_name(ca.cert.get(), X509_get_subject_name(ca.cert.get()));
    AddExtension(ca.cert.get(), ca.cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca.cert.get(), ca.cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca.cert.get(), ca.cert.get(), NID_subject_key_identifier, "hash");
    X509_sign(ca.cert.get(), ca.key.get(), EVP_sha256());
    return ca;
}

Credential MakeServerCertificate(const Credential& issuer, const std::string& subjectAltName) {
    // Raised before use, so the first server certificate gets 101 and no two from one process
    // share a serial.
    static long serial = 100;
    Credential leaf;
    leaf.key.reset(EVP_EC_gen("P-256"));
    leaf.cert = NewCertificate(leaf.key.get(), "reef test server", ++serial);
    X509_set_issuer_name(leaf.cert.get(), X509_get_subject_name(issuer.cert.get()));
    AddExtension(leaf.cert.get(), issuer.cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(leaf.cert.get(), issuer.cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(leaf.cert.get(), issuer.cert.get(), NID_subject_alt_name, subjectAltName.c_str());
    AddExtension(leaf.cert.get(), issuer.cert.get(), NID_authority_key_identifier, "keyid:always");
    X509_sign(leaf.cert.get(), issuer.key.get(), EVP_sha256());
    return leaf;
}

bool WritePem(const Credential& credential, const std::filesystem::path& file) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = PEM_write_X509(out, credential.cert.get()) == 1;
    // fclose runs first, so the file is closed even after a failed write, and a failed final flush
    // counts as failure too.
    return std::fclose(out) == 0 && written;
}

}  // namespace nettest
