#pragma once
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <QByteArray>

// The digest algorithms a signature may use: SHA-256, SHA-384 and SHA-512.
// SHA-1 and MD5 are refused, so a collision cannot stand in for the vendor's file.
const EVP_MD* AllowedDigest(const X509_ALGOR* AAlgorithm);

// ADigest over AData; empty on failure.
QByteArray DigestOf(const EVP_MD* AMd, const unsigned char* AData, std::size_t ALength);

// True when AObject has the dotted form AOid (for OIDs OpenSSL has no NID for).
bool IsOid(const ASN1_OBJECT* AObject, const char* AOid);
