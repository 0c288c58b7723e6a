/*
 * Builds a small certificate chain in memory and writes it out as PEM files for TLS tests. Make
 * creates a self-signed authority first, then uses its key to sign two server certificates that
 * differ in the host they name. Each step goes through Check, which turns an OpenSSL or file
 * failure into an exception. GetTestCertificates runs Make once and hands out the resulting paths.
 */
#include "tests/fakes/TestCertificates.h"

#include "tests/support/TestData.h"

#include <cstdio>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace daxfake {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

KeyPtr NewKey()
{
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr, "extension");
    // The certificate takes a copy, so the extension is still freed here.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Makes an authority when altNames is null and a server certificate otherwise. A null issuer means
// self-signed, in which case issuerKey must be the certificate's own key.
CertPtr NewCertificate(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                       long serial, const char* altNames)
{
    CertPtr cert(X509_new(), X509_free);
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until a day from now, in seconds relative to the current time.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    // For a self-signed certificate the signer is the certificate itself, so its subject must
    // already be filled in at this point.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (altNames) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers the names, dates and extensions set above.
    Check(X509_sign(cert.get(), issuerKey, EVP_sha256()) > 0, "sign");
    return cert;
}

// Writes the certificate if there is one, otherwise the private key, unencrypted so that it loads
// without a passphrase.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key)
{
    FILE* file = std::fopen(path.c_str(), "w");
    Check(file != nullptr, "file");
    const bool ok =
        cert ? PEM_write_X509(file, cert) == 1
             : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // Closed before the check, since a throw would otherwise leak the handle.
    std::fclose(file);
    Check(ok, "pem");
}

TestCertificates Make()
{
    const std::string dir = daxtest::MakeTempDir("certs").string() + "/";
    // Filled by position, so the order must match the members of TestCertificates.
    TestCertificates files{dir + "ca.pem", dir + "server.pem", dir + "server.key",
                           dir + "wrong.pem", dir + "wrong.key"};

    KeyPtr caKey = NewKey();
    // The authority's key is never written to a file; it lives only until both server certificates
    // are signed.
    CertPtr ca = NewCertificate("Dax Test CA", caKey.get(), nullptr, caKey.get(), 1, nullptr);
    WritePem(files.caFile, ca.get(), nullptr);

    KeyPtr serverKey = NewKey();
    CertPtr server = NewCertificate("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), 2,
                                    "IP:127.0.0.1,DNS:localhost");
    WritePem(files.serverCertFile, server.get(), nullptr);
    WritePem(files.serverKeyFile, nullptr, serverKey.get());

    KeyPtr wrongKey = NewKey();
    // Signed by the same authority as the good one, so a client that trusts ca.pem can object only
    // to the host name.
    CertPtr wrong = NewCertificate("wrong-host.invalid", wrongKey.get(), ca.get(), caKey.get(), 3,
                                   "DNS:wrong-host.invalid");
    WritePem(files.wrongHostCertFile, wrong.get(), nullptr);
    WritePem(files.wrongHostKeyFile, nullptr, wrongKey.get());
    return files;
}

} // namespace

const TestCertificates& GetTestCertificates()
{
    // Initialisation of a local static is thread-safe; if Make throws, the next call tries again.
    static const TestCertificates files = Make();
    return files;
}

} // namespace daxfake
