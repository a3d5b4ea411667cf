/*
 * Ties OpenSSL objects to std::unique_ptr, so that each is released by its matching free function
 * on every return path. A handle must be given only an object whose reference it may release, not
 * one borrowed from a get0 call. TBioPtr frees a whole chain of BIOs, not just the first.
 */
#pragma once
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <memory>

// Owning handles for the OpenSSL objects the signature check creates.
template <auto AFree>
struct TOpenSslFree {
  template <typename T>
  void operator()(T* AObject) const {
    // Not reached for a null handle, as unique_ptr skips its deleter then.
    AFree(AObject);
  }
};

using TPkcs7Ptr = std::unique_ptr<PKCS7, TOpenSslFree<PKCS7_free>>;
using TSignerInfoPtr = std::unique_ptr<PKCS7_SIGNER_INFO, TOpenSslFree<PKCS7_SIGNER_INFO_free>>;
using TX509Ptr = std::unique_ptr<X509, TOpenSslFree<X509_free>>;
using TX509StorePtr = std::unique_ptr<X509_STORE, TOpenSslFree<X509_STORE_free>>;
using TX509StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, TOpenSslFree<X509_STORE_CTX_free>>;
using TX509SigPtr = std::unique_ptr<X509_SIG, TOpenSslFree<X509_SIG_free>>;
using TAsn1ObjectPtr = std::unique_ptr<ASN1_OBJECT, TOpenSslFree<ASN1_OBJECT_free>>;
using TEvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, TOpenSslFree<EVP_MD_CTX_free>>;
using TBioPtr = std::unique_ptr<BIO, TOpenSslFree<BIO_free_all>>;
using TTsVerifyCtxPtr = std::unique_ptr<TS_VERIFY_CTX, TOpenSslFree<TS_VERIFY_CTX_free>>;
using TTsTstInfoPtr = std::unique_ptr<TS_TST_INFO, TOpenSslFree<TS_TST_INFO_free>>;

// Memory from OpenSSL's own allocator (i2d output).
struct TOpenSslMemFree {
  // OPENSSL_free is a macro and cannot be a template argument, hence this separate deleter.
  void operator()(unsigned char* AData) const { OPENSSL_free(AData); }
};
using TOpenSslBytes = std::unique_ptr<unsigned char, TOpenSslMemFree>;
