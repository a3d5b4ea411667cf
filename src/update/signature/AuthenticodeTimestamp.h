#pragma once
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QString>
#include <cstdint>
#include <optional>

// The time (seconds since the epoch) vouched for by the first RFC 3161
// timestamp among ASigner's unsigned attributes that verifies: its own
// signature, its signer's chain to AStore (at the store's verification time,
// with the time-stamping purpose), and a message imprint that covers
// ASigner's signature value. Empty when there is none; ADetail then says why.
std::optional<std::int64_t> VerifyRfc3161Timestamp(PKCS7_SIGNER_INFO* ASigner, X509_STORE* AStore,
                                                   QString& ADetail);
