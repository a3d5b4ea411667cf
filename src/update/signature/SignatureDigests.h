#pragma once
// Digest and signer-info primitives shared by the signature and its timestamps.
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QByteArray>

// The digest algorithms a signature may use: SHA-256, SHA-384 and SHA-512.
// SHA-1 and MD5 are refused, so a collision cannot stand in for the vendor's file.
const EVP_MD* AllowedDigest(const X509_ALGOR* AAlgorithm);

// ADigest over AData; empty on failure.
QByteArray DigestOf(const EVP_MD* AMd, const unsigned char* AData, std::size_t ALength);

// True when AObject has the dotted form AOid (for OIDs OpenSSL has no NID for).
bool IsOid(const ASN1_OBJECT* AObject, const char* AOid);

// The single value of the single signed attribute ANid of ASigner; null when
// it is missing, repeated or has several values.
const ASN1_TYPE* SingleSignedAttribute(const PKCS7_SIGNER_INFO* ASigner, int ANid);

// True when ASigner's messageDigest attribute is ADigest.
bool HasMessageDigest(const PKCS7_SIGNER_INFO* ASigner, const QByteArray& ADigest);

// True when ASigner's signature value verifies over the DER of its signed
// attributes with ACert's key and AMd.
bool SignedAttributesVerify(PKCS7_SIGNER_INFO* ASigner, X509* ACert, const EVP_MD* AMd);

// The certificate among ACerts that ASigner names.
X509* SignerCertificate(const PKCS7_SIGNER_INFO* ASigner, STACK_OF(X509) * ACerts);
