#pragma once
// Certificates for the local HTTPS servers of tests: a certificate authority made for the test run,
// and server certificates it issues for one host name or IP address.
//
// Every key is new (P-256), made in memory and written only to the files the test names, so no key
// of any real party is involved. Certificates are valid from an hour ago to an hour from now.
// Failures raise std::runtime_error.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace RQTest {

class TestCertificateAuthority {
 public:
  // A new authority named `name`, its self-signed certificate written to `certificate` (PEM): the
  // file a client is told to trust.
  TestCertificateAuthority(const std::string& name, const std::string& certificate)
      : m_Key(NewKey()), m_Certificate(X509_new()) {
    try {
      if (m_Certificate == nullptr) throw std::runtime_error("cannot make a test certificate");
      Fill(m_Certificate, m_Key, name, 1);
      X509_set_issuer_name(m_Certificate, X509_get_subject_name(m_Certificate));
      AddExtension(m_Certificate, m_Certificate, NID_basic_constraints, "critical,CA:TRUE");
      AddExtension(m_Certificate, m_Certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
      AddExtension(m_Certificate, m_Certificate, NID_subject_key_identifier, "hash");
      Sign(m_Certificate, m_Key);
      WriteCertificate(m_Certificate, certificate);
    } catch (...) {
      X509_free(m_Certificate);
      EVP_PKEY_free(m_Key);
      throw;
    }
  }
  ~TestCertificateAuthority() {
    X509_free(m_Certificate);
    EVP_PKEY_free(m_Key);
  }
  TestCertificateAuthority(const TestCertificateAuthority&) = delete;
  TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

  // Writes a server certificate issued for `host` (an IP address entry when it is one, else a DNS
  // name entry; the common name is `host` too) and its new key, both PEM.
  void Issue(const std::string& host, const std::string& certificate, const std::string& key) {
    EVP_PKEY* serverKey = NewKey();
    X509* issued = X509_new();
    if (issued == nullptr) {
      EVP_PKEY_free(serverKey);
      throw std::runtime_error("cannot make a test certificate");
    }
    try {
      Fill(issued, serverKey, host, ++m_Serial);
      X509_set_issuer_name(issued, X509_get_subject_name(m_Certificate));
      const bool isAddress = host.find_first_not_of("0123456789.") == std::string::npos;
      AddExtension(issued, m_Certificate, NID_basic_constraints, "critical,CA:FALSE");
      AddExtension(issued, m_Certificate, NID_key_usage, "critical,digitalSignature");
      AddExtension(issued, m_Certificate, NID_ext_key_usage, "serverAuth");
      AddExtension(issued, m_Certificate, NID_subject_alt_name, (isAddress ? "IP:" : "DNS:") + host);
      AddExtension(issued, m_Certificate, NID_authority_key_identifier, "keyid");
      Sign(issued, m_Key);
      WriteCertificate(issued, certificate);
      WriteKey(serverKey, key);
    } catch (...) {
      X509_free(issued);
      EVP_PKEY_free(serverKey);
      throw;
    }
    X509_free(issued);
    EVP_PKEY_free(serverKey);
  }

 private:
  static EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (key == nullptr) throw std::runtime_error("cannot make a test key");
    return key;
  }
  // Version 3, the serial, an hour either side of now, the key and the common name.
  static void Fill(X509* certificate, EVP_PKEY* key, const std::string& name, long serial) {
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
  }
  static void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    const bool added = extension != nullptr && X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    if (!added) throw std::runtime_error("cannot add the extension " + value + " to a test certificate");
  }
  static void Sign(X509* certificate, EVP_PKEY* key) {
    if (X509_sign(certificate, key, EVP_sha256()) <= 0)
      throw std::runtime_error("cannot sign a test certificate");
  }
  static void WriteCertificate(X509* certificate, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && PEM_write_X509(file, certificate) == 1;
    if (file != nullptr && std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
    if (!written) throw std::runtime_error("cannot write " + path);
  }
  static void WriteKey(EVP_PKEY* key, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written =
        file != nullptr && PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (file != nullptr && std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
    if (!written) throw std::runtime_error("cannot write " + path);
  }

  EVP_PKEY* m_Key;
  X509* m_Certificate;
  long m_Serial = 1;
};

}  // namespace RQTest
