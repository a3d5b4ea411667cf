#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Authenticode verification of a downloaded Windows installer (a PE image),
// done with OpenSSL alone so the result does not depend on the host having a
// Windows verifier.
//
// Accepted: a PE32 or PE32+ image whose certificate table holds one
// WIN_CERTIFICATE (revision 0x0200, PKCS#7 SignedData) over an
// SpcIndirectDataContent with a SHA-256, SHA-384 or SHA-512 image digest
// (SHA-1 and MD5 are refused as too weak to bind a download to its signer).
struct TSignaturePolicy {
  // The signer's subject in RFC 2253 form as OpenSSL prints it
  // (XN_FLAG_RFC2253: most specific RDN first, e.g. "CN=Kivo Software,O=Kivo,C=DE"),
  // compared exactly. Empty never matches.
  QString SignerIdentity;
  // PEM file with the trust anchor(s); empty: the system's default store.
  QString RootCertificatePath;
  // DER certificates trusted beside that default store, where the system
  // keeps its roots elsewhere (Windows' certificate store). Unused when
  // RootCertificatePath is set.
  QList<QByteArray> ExtraTrustAnchors;
  // The time the signature is judged at; invalid (the default): now. Tests
  // move it to make a certificate expired or not yet valid.
  QDateTime Now;
};

enum class TSignatureStatus {
  ssOk,
  ssNotPe,           // no MZ/PE headers, or headers out of bounds
  ssUnsigned,        // no certificate table
  ssMalformed,       // certificate table, PKCS#7 or indirect data unreadable
  ssBadDigest,       // image digest differs, or a digest algorithm we refuse
  ssBadSignature,    // signed attributes or signature value do not verify
  ssUntrustedChain,  // no path to a trust anchor
  ssWrongUsage,      // leaf lacks code signing EKU or digitalSignature KU
  ssWrongSigner,     // leaf subject is not the configured identity
  ssExpired,         // leaf outside its validity and no valid timestamp
};

struct TSignatureResult {
  TSignatureStatus Status = TSignatureStatus::ssMalformed;
  QString Detail;  // English, for the failure message box
  bool IsOk() const { return Status == TSignatureStatus::ssOk; }
};

// Reads AFile and verifies it; a file that cannot be read is ssNotPe.
TSignatureResult VerifyAuthenticode(const QString& AFile, const TSignaturePolicy& APolicy);
TSignatureResult VerifyAuthenticodeBytes(const QByteArray& AImage, const TSignaturePolicy& APolicy);
