#pragma once
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <QString>
#include <cstdint>
#include <optional>

// The time (seconds since the epoch) vouched for by the first timestamp
// among ASigner's unsigned attributes that verifies: an RFC 3161 token or an
// Authenticode countersignature (whose certificates come with AP7). It must
// carry its own valid signature, chain to AStore at the store's verification
// time with the time-stamping usage, and cover ASigner's signature value.
// Empty when there is none; ADetail then says why.
std::optional<std::int64_t> VerifyTimestamp(PKCS7* AP7, PKCS7_SIGNER_INFO* ASigner,
                                            X509_STORE* AStore, QString& ADetail);
