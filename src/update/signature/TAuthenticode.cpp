/*
 * Checks that a Windows program image is unchanged since signing and comes from the configured
 * signer. Verify follows a chain of evidence: the file's digest matches the signed image
 * description, the messageDigest attribute matches that description, the signature value covers
 * the attributes, and the signer's certificate leads to a root, permits code signing and bears the
 * expected subject. The steps that return an optional give nullopt to go on and a result to stop,
 * so the first failure decides the status. What they read from the signature belongs to one PKCS7
 * object that Verify keeps alive throughout.
 */
#include "update/signature/TAuthenticode.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <optional>

#include "update/signature/AuthenticodeTimestamp.h"
#include "update/signature/OpenSslHandles.h"
#include "update/signature/SignatureDigests.h"
#include "update/signature/TPeImage.h"

namespace {

constexpr const char* SpcIndirectDataOid = "1.3.6.1.4.1.311.2.1.4";
constexpr const char* SpcPeImageDataOid = "1.3.6.1.4.1.311.2.1.15";

TSignatureResult Fail(TSignatureStatus AStatus, const QString& ADetail) {
  return TSignatureResult{AStatus, ADetail};
}

// The content octets of one DER SEQUENCE at AData, which must fill ALength
// exactly when AWhole is set.
bool ReadSequence(const unsigned char*& AData, long ALength, bool AWhole,
                  const unsigned char*& AContent, long& AContentLength) {
  // Works on a copy of the pointer: AData moves past the element only on success, so a caller can
  // read neighbouring elements in turn.
  const unsigned char* P = AData;
  int Tag = 0, Class = 0;
  const int Info = ASN1_get_object(&P, &AContentLength, &Tag, &Class, ALength);
  // 0x80: error; V_ASN1_CONSTRUCTED | 1: indefinite length, not DER.
  if ((Info & 0x80) != 0 || Info != V_ASN1_CONSTRUCTED || Tag != V_ASN1_SEQUENCE ||
      Class != V_ASN1_UNIVERSAL)
    return false;
  const long Header = static_cast<long>(P - AData);
  // With ALength 10, a 2-byte header and 6 content bytes, the plain form succeeds and leaves AData
  // at byte 8; with AWhole the 2 bytes left over make it fail.
  if (AContentLength > ALength - Header || (AWhole && AContentLength != ALength - Header))
    return false;
  AContent = P;
  AData = P + AContentLength;
  return true;
}

// What SpcIndirectDataContent says about the image.
struct TIndirectData {
  // Content points into the parsed PKCS7, so this struct must not be used after that object is
  // freed.
  const unsigned char* Content = nullptr;  // the SEQUENCE's content octets: what
  long ContentLength = 0;                  // messageDigest covers
  const EVP_MD* ImageMd = nullptr;
  QByteArray ImageDigest;
};

std::optional<TSignatureResult> ReadIndirectData(PKCS7* AP7, TIndirectData& AData) {
  PKCS7* Contents = AP7->d.sign->contents;
  // d is a union, and OpenSSL keeps content of a type it does not know in d.other, so the type is
  // tested before that member is read.
  if (Contents == nullptr || !IsOid(Contents->type, SpcIndirectDataOid) ||
      Contents->d.other == nullptr || Contents->d.other->type != V_ASN1_SEQUENCE)
    return Fail(TSignatureStatus::ssMalformed, "The signature does not sign a program image.");
  // OpenSSL stores an undecoded SEQUENCE with its own tag and length, which ReadSequence has to
  // strip to reach the octets that messageDigest covers.
  const ASN1_STRING* Der = Contents->d.other->value.sequence;
  const unsigned char* P = Der->data;
  if (!ReadSequence(P, Der->length, true, AData.Content, AData.ContentLength))
    return Fail(TSignatureStatus::ssMalformed, "The signed image description is damaged.");

  // SpcAttributeTypeAndOptionalValue, then DigestInfo, and nothing more.
  P = AData.Content;
  const unsigned char* const End = AData.Content + AData.ContentLength;
  const unsigned char* Attribute = nullptr;
  long AttributeLength = 0;
  // On success P stands just behind this first element, which is where the DigestInfo must begin.
  if (!ReadSequence(P, End - P, false, Attribute, AttributeLength))
    return Fail(TSignatureStatus::ssMalformed, "The signed image description is damaged.");
  const TAsn1ObjectPtr Type(d2i_ASN1_OBJECT(nullptr, &Attribute, AttributeLength));
  if (!Type || !IsOid(Type.get(), SpcPeImageDataOid))
    return Fail(TSignatureStatus::ssMalformed, "The signature is not for a PE image.");
  const TX509SigPtr DigestInfo(d2i_X509_SIG(nullptr, &P, End - P));
  // d2i_X509_SIG advances P by what it consumed, so any byte left before End is extra data and is
  // refused.
  if (!DigestInfo || P != End)
    return Fail(TSignatureStatus::ssMalformed, "The signed image digest is damaged.");
  const X509_ALGOR* Algorithm = nullptr;
  const ASN1_OCTET_STRING* Digest = nullptr;
  X509_SIG_get0(DigestInfo.get(), &Algorithm, &Digest);
  AData.ImageMd = AllowedDigest(Algorithm);
  if (AData.ImageMd == nullptr)
    return Fail(TSignatureStatus::ssBadDigest,
                "The file is signed with a digest algorithm that is not accepted.");
  // Copied, because Digest belongs to DigestInfo, which is freed when this function returns.
  AData.ImageDigest = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(Digest)),
                                 ASN1_STRING_length(Digest));
  return std::nullopt;
}

// AImage must come from a ReadPeImage call that returned prsOk: its offsets are used here without
// further checks. Returns an empty array when OpenSSL fails.
QByteArray ImageDigest(const QByteArray& AFile, const TPeImage& AImage, const EVP_MD* AMd) {
  const TEvpMdCtxPtr Ctx(EVP_MD_CTX_new());
  if (!Ctx || EVP_DigestInit_ex(Ctx.get(), AMd, nullptr) != 1) return {};
  // ForEachDigestRange cannot be stopped early, so after one failed update this flag turns the
  // remaining calls into no-ops and the failure is reported below.
  bool Ok = true;
  ForEachDigestRange(AImage, AFile.size(), [&](std::int64_t AOffset, std::int64_t ALength) {
    Ok = Ok && EVP_DigestUpdate(Ctx.get(), AFile.constData() + AOffset,
                                static_cast<std::size_t>(ALength)) == 1;
  });
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned int OutLength = 0;
  if (!Ok || EVP_DigestFinal_ex(Ctx.get(), Out, &OutLength) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(Out), static_cast<qsizetype>(OutLength));
}

std::optional<TSignatureResult> VerifySignedAttributes(PKCS7_SIGNER_INFO* ASigner,
                                                       X509* ASignerCert,
                                                       const TIndirectData& AData) {
  // The signer's algorithm is separate from the image's: an image digest in SHA-256 may sit under
  // attributes hashed with SHA-384, so each is checked against the accepted list.
  const EVP_MD* Md = AllowedDigest(ASigner->digest_alg);
  if (Md == nullptr)
    return Fail(TSignatureStatus::ssBadSignature,
                "The signature uses a digest algorithm that is not accepted.");
  const ASN1_TYPE* ContentType = SingleSignedAttribute(ASigner, NID_pkcs9_contentType);
  if (ContentType == nullptr || ContentType->type != V_ASN1_OBJECT ||
      !IsOid(ContentType->value.object, SpcIndirectDataOid))
    return Fail(TSignatureStatus::ssBadSignature, "The signed content type is missing or wrong.");
  // This ties the image description to the attributes. The signature value below covers the
  // attributes alone, so without this comparison the description, and the image digest in it,
  // could be swapped under a genuine signature.
  if (!HasMessageDigest(ASigner,
                        DigestOf(Md, AData.Content, static_cast<std::size_t>(AData.ContentLength))))
    return Fail(TSignatureStatus::ssBadSignature,
                "The signed attributes do not match the signed image description.");
  if (!SignedAttributesVerify(ASigner, ASignerCert, Md))
    return Fail(TSignatureStatus::ssBadSignature, "The signature value does not verify.");
  return std::nullopt;
}

// These two errors alone let VerifyTrust turn to the timestamp; any other chain error is final
// there.
bool IsTimeError(int AError) {
  return AError == X509_V_ERR_CERT_HAS_EXPIRED || AError == X509_V_ERR_CERT_NOT_YET_VALID;
}

// X509_V_OK, or the error of building and checking the chain at ATime.
int VerifyChain(X509_STORE* AStore, X509* ALeaf, STACK_OF(X509) * AUntrusted, std::int64_t ATime) {
  const TX509StoreCtxPtr Ctx(X509_STORE_CTX_new());
  if (!Ctx || X509_STORE_CTX_init(Ctx.get(), AStore, ALeaf, AUntrusted) != 1)
    return X509_V_ERR_UNSPECIFIED;
  // Set on this context only. The store's own parameters keep their time, so a check at the
  // signing time does not change how the timestamp's chain is judged.
  X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(Ctx.get()), static_cast<time_t>(ATime));
  if (X509_verify_cert(Ctx.get()) == 1) return X509_V_OK;
  const int Error = X509_STORE_CTX_get_error(Ctx.get());
  // A failed verification must not come back as X509_V_OK, since callers take that value for
  // success.
  return Error == X509_V_OK ? X509_V_ERR_UNSPECIFIED : Error;
}

QString ChainError(int AError) {
  return QStringLiteral("The signer's certificate is not trusted (%1).")
      .arg(QString::fromLatin1(X509_verify_cert_error_string(AError)));
}

// Judges the chain now and, if only time is against it, again at the timestamp's time. For a
// certificate valid from day 100 to 200 and judged on day 300, a timestamp of day 150 makes it
// pass, while one of day 250 still gives ssExpired.
std::optional<TSignatureResult> VerifyTrust(PKCS7* AP7, PKCS7_SIGNER_INFO* ASigner, X509* ALeaf,
                                            const TSignaturePolicy& APolicy) {
  const TX509StorePtr Store(X509_STORE_new());
  if (!Store) return Fail(TSignatureStatus::ssUntrustedChain, "No trust store.");
  const bool Loaded =
      APolicy.RootCertificatePath.isEmpty()
          ? X509_STORE_set_default_paths(Store.get()) == 1
          : X509_STORE_load_file(Store.get(), QFile::encodeName(APolicy.RootCertificatePath)) == 1;
  if (!Loaded)
    return Fail(TSignatureStatus::ssUntrustedChain, "The trusted root certificate cannot be read.");
  if (APolicy.RootCertificatePath.isEmpty()) {
    for (const QByteArray& Der : APolicy.ExtraTrustAnchors) {
      const auto* Data = reinterpret_cast<const unsigned char*>(Der.constData());
      // The store takes its own reference to an added certificate, so Anchor may be released at
      // the end of each round.
      const TX509Ptr Anchor(d2i_X509(nullptr, &Data, Der.size()));
      // One unreadable certificate of the system's does not spoil the rest.
      if (Anchor) X509_STORE_add_cert(Store.get(), Anchor.get());
    }
    // Unreadable or refused anchors leave errors in OpenSSL's queue that have no bearing on the
    // checks that follow.
    ERR_clear_error();
  }
  const std::int64_t Now =
      (APolicy.Now.isValid() ? APolicy.Now : QDateTime::currentDateTimeUtc()).toSecsSinceEpoch();
  // The timestamp's own chain is judged now, through the store's parameters.
  X509_VERIFY_PARAM_set_time(X509_STORE_get0_param(Store.get()), static_cast<time_t>(Now));

  STACK_OF(X509)* Untrusted = AP7->d.sign->cert;
  // A chain that is valid now passes here without the timestamp being looked at, so a missing or
  // bad timestamp matters only once a time error occurs.
  const int Error = VerifyChain(Store.get(), ALeaf, Untrusted, Now);
  if (Error == X509_V_OK) return std::nullopt;
  if (!IsTimeError(Error)) return Fail(TSignatureStatus::ssUntrustedChain, ChainError(Error));

  // Outside its validity now: a trusted timestamp may show it was signed in time.
  QString TimestampDetail;
  const std::optional<std::int64_t> SignedAt =
      VerifyTimestamp(AP7, ASigner, Store.get(), TimestampDetail);
  const QString Expired = Error == X509_V_ERR_CERT_HAS_EXPIRED
                              ? QStringLiteral("The signer's certificate has expired. ")
                              : QStringLiteral("The signer's certificate is not valid yet. ");
  if (!SignedAt) return Fail(TSignatureStatus::ssExpired, Expired + TimestampDetail);
  // A time later than Now cannot show that the signing already took place within the validity
  // period, so it is refused before the chain is checked against it.
  if (*SignedAt > Now)
    return Fail(TSignatureStatus::ssExpired, Expired + "The timestamp lies in the future.");
  // The whole chain is built again, not just the leaf's dates compared, so at the earlier time it
  // can also fail for a reason other than time.
  const int AtSigning = VerifyChain(Store.get(), ALeaf, Untrusted, *SignedAt);
  if (AtSigning == X509_V_OK) return std::nullopt;
  if (IsTimeError(AtSigning))
    return Fail(TSignatureStatus::ssExpired,
                Expired + "It was not valid at the timestamp's time either.");
  return Fail(TSignatureStatus::ssUntrustedChain, ChainError(AtSigning));
}

std::optional<TSignatureResult> VerifyUsage(X509* ALeaf) {
  // Both extensions must be present: a certificate without them is not one
  // that was issued for signing code.
  const std::uint32_t Flags = X509_get_extension_flags(ALeaf);
  // The flag has to be tested first: for a missing extension OpenSSL returns a usage value with
  // all bits set, which would pass the bit test alone. The key usage test below needs its flag for
  // the same reason.
  if ((Flags & EXFLAG_XKUSAGE) == 0 || (X509_get_extended_key_usage(ALeaf) & XKU_CODE_SIGN) == 0)
    return Fail(TSignatureStatus::ssWrongUsage,
                "The signer's certificate is not issued for code signing.");
  if ((Flags & EXFLAG_KUSAGE) == 0 || (X509_get_key_usage(ALeaf) & KU_DIGITAL_SIGNATURE) == 0)
    return Fail(TSignatureStatus::ssWrongUsage,
                "The signer's certificate does not allow digital signatures.");
  return std::nullopt;
}

QString SubjectText(X509* ACert) {
  const TBioPtr Bio(BIO_new(BIO_s_mem()));
  if (!Bio) return {};
  // Without ESC_MSB a letter such as ü stays readable UTF-8 instead of becoming \C3\BC, so the
  // configured identity must be written with the plain letter.
  const unsigned long Flags = (XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) | ASN1_STRFLGS_UTF8_CONVERT;
  if (X509_NAME_print_ex(Bio.get(), X509_get_subject_name(ACert), 0, Flags) < 0) return {};
  char* Data = nullptr;
  const long Length = BIO_get_mem_data(Bio.get(), &Data);
  // Data points into the BIO's own buffer, so the text is copied out before Bio is freed.
  return QString::fromUtf8(Data, static_cast<qsizetype>(Length));
}

TSignatureResult Verify(const QByteArray& AFile, const TSignaturePolicy& APolicy) {
  TPeImage Image;
  QString Detail;
  // Past this switch Image holds checked offsets; the digest and blob steps depend on that.
  switch (ReadPeImage(AFile, Image, Detail)) {
    case TPeReadStatus::prsOk:
      break;
    case TPeReadStatus::prsNotPe:
      return Fail(TSignatureStatus::ssNotPe, Detail);
    case TPeReadStatus::prsUnsigned:
      return Fail(TSignatureStatus::ssUnsigned, Detail);
    case TPeReadStatus::prsMalformed:
      return Fail(TSignatureStatus::ssMalformed, Detail);
  }
  const QByteArray Blob = ReadSignatureBlob(AFile, Image, Detail);
  if (Blob.isEmpty()) return Fail(TSignatureStatus::ssMalformed, Detail);

  const auto* Der = reinterpret_cast<const unsigned char*>(Blob.constData());
  const TPkcs7Ptr P7(d2i_PKCS7(nullptr, &Der, Blob.size()));
  // The entry is padded to eight bytes with zeros; nothing else may follow.
  const qsizetype Used = P7 ? reinterpret_cast<const char*>(Der) - Blob.constData() : 0;
  // d2i_PKCS7 leaves Der behind the last byte it parsed. In a blob of 1000 bytes of which 995 are
  // used, 5 zero bytes may follow; 8 or more, or one that is not zero, are refused. The type test
  // precedes d.sign because d is a union.
  if (!P7 || !PKCS7_type_is_signed(P7.get()) || P7->d.sign == nullptr || Blob.size() - Used >= 8 ||
      Blob.mid(Used).count('\0') != Blob.size() - Used)
    return Fail(TSignatureStatus::ssMalformed, "The file's signature cannot be read.");

  TIndirectData Indirect;
  if (auto Failed = ReadIndirectData(P7.get(), Indirect)) return *Failed;
  // ReadIndirectData has to run first, as it supplies both the algorithm and the expected value.
  // That value is only a claim until VerifySignedAttributes binds it to the signer.
  if (ImageDigest(AFile, Image, Indirect.ImageMd) != Indirect.ImageDigest)
    return Fail(TSignatureStatus::ssBadDigest, "The file has been changed since it was signed.");

  STACK_OF(PKCS7_SIGNER_INFO)* Signers = PKCS7_get_signer_info(P7.get());
  // A null stack counts as -1, so a signature without signer information is refused here too.
  if (sk_PKCS7_SIGNER_INFO_num(Signers) != 1)
    return Fail(TSignatureStatus::ssMalformed, "The signature must have exactly one signer.");
  PKCS7_SIGNER_INFO* Signer = sk_PKCS7_SIGNER_INFO_value(Signers, 0);
  X509* Leaf = SignerCertificate(Signer, P7->d.sign->cert);
  if (Leaf == nullptr)
    return Fail(TSignatureStatus::ssMalformed, "The signer's certificate is not in the signature.");
  if (auto Failed = VerifySignedAttributes(Signer, Leaf, Indirect)) return *Failed;
  if (auto Failed = VerifyTrust(P7.get(), Signer, Leaf, APolicy)) return *Failed;
  if (auto Failed = VerifyUsage(Leaf)) return *Failed;
  const QString Subject = SubjectText(Leaf);
  // SubjectText returns an empty string on failure, which would equal an empty identity; the
  // separate isEmpty test prevents that match.
  if (APolicy.SignerIdentity.isEmpty() || Subject != APolicy.SignerIdentity)
    return Fail(TSignatureStatus::ssWrongSigner,
                QStringLiteral("The file is signed by \"%1\", not by the vendor.").arg(Subject));
  return TSignatureResult{TSignatureStatus::ssOk, {}};
}

}  // namespace

TSignatureResult VerifyAuthenticodeBytes(const QByteArray& AImage,
                                         const TSignaturePolicy& APolicy) {
  // OpenSSL reports through a per-thread queue; leave it as we found it.
  ERR_clear_error();
  // All of Verify's early returns pass through here, so none of them has to clear the error queue
  // itself.
  TSignatureResult Result = Verify(AImage, APolicy);
  ERR_clear_error();
  return Result;
}

TSignatureResult VerifyAuthenticode(const QString& AFile, const TSignaturePolicy& APolicy) {
  QFile File(AFile);
  // An empty file opens without error but still ends as ssNotPe, because ReadPeImage requires at
  // least 64 bytes.
  if (!File.open(QIODevice::ReadOnly))
    return Fail(TSignatureStatus::ssNotPe,
                QStringLiteral("The file cannot be read: %1").arg(File.errorString()));
  // Read whole, not mapped: a file changed or cut while mapped would change
  // what was checked under our feet, or end the program with SIGBUS.
  return VerifyAuthenticodeBytes(File.readAll(), APolicy);
}
