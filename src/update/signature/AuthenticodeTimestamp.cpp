/*
 * Finds out when a signature was made, according to a timestamp attached to it. VerifyTimestamp
 * walks the signer's unsigned attributes and hands each timestamp to VerifyToken or
 * VerifyCountersignature, depending on its form. Both recompute the digest of the signature value,
 * check the timestamp's own signature and its certificate chain against the given store, and only
 * then read the time through TimeOf. A failure leaves its reason in ADetail and the walk goes on.
 */
#include "update/signature/AuthenticodeTimestamp.h"

#include <openssl/err.h>

#include <QDateTime>
#include <cstring>
#include <ctime>

#include "update/signature/OpenSslHandles.h"
#include "update/signature/SignatureDigests.h"

namespace {

constexpr const char* Rfc3161TimestampOid = "1.3.6.1.4.1.311.3.3.1";

// Converts to seconds since the epoch, taking the fields as UTC: 1970-01-02 00:00:00 gives 86400.
std::optional<std::int64_t> TimeOf(const ASN1_TIME* ATime, QString& ADetail) {
  std::tm Tm{};
  // The null test matters: ASN1_TIME_to_tm fills in the current time when given a null pointer.
  if (ATime == nullptr || ASN1_TIME_to_tm(ATime, &Tm) != 1) {
    ADetail = "The timestamp's time cannot be read.";
    return std::nullopt;
  }
  // Qt's calendar instead of timegm, which Windows lacks.
  const QDateTime Time(QDate(Tm.tm_year + 1900, Tm.tm_mon + 1, Tm.tm_mday),
                       QTime(Tm.tm_hour, Tm.tm_min, Tm.tm_sec), Qt::UTC);
  return Time.toSecsSinceEpoch();
}

std::optional<std::int64_t> VerifyToken(PKCS7* AToken, PKCS7_SIGNER_INFO* ASigner,
                                        X509_STORE* AStore, QString& ADetail) {
  if (!PKCS7_type_is_signed(AToken)) {
    ADetail = "The timestamp is not signed data.";
    return std::nullopt;
  }
  // Decodes the signed content into a new object that Info owns; the token itself stays with the
  // caller.
  const TTsTstInfoPtr Info(PKCS7_to_TS_TST_INFO(AToken));
  if (!Info) {
    ADetail = "The timestamp holds no time-stamp information.";
    return std::nullopt;
  }
  const EVP_MD* Md =
      AllowedDigest(TS_MSG_IMPRINT_get_algo(TS_TST_INFO_get_msg_imprint(Info.get())));
  if (Md == nullptr) {
    ADetail = "The timestamp uses a digest algorithm that is not accepted.";
    return std::nullopt;
  }
  // What the timestamp must cover: the signature value it countersigns.
  const QByteArray Covered = DigestOf(Md, ASigner->enc_digest->data,
                                      static_cast<std::size_t>(ASigner->enc_digest->length));
  // Allocated with OpenSSL's allocator because the verify context later releases it with
  // OPENSSL_free. Until it is handed over, each early return has to free it here.
  auto* Imprint =
      static_cast<unsigned char*>(OPENSSL_malloc(static_cast<std::size_t>(Covered.size())));
  if (Covered.isEmpty() || Imprint == nullptr) {
    OPENSSL_free(Imprint);
    return std::nullopt;
  }
  std::memcpy(Imprint, Covered.constData(), static_cast<std::size_t>(Covered.size()));

  const TTsVerifyCtxPtr Ctx(TS_VERIFY_CTX_new());
  if (!Ctx) {
    OPENSSL_free(Imprint);
    return std::nullopt;
  }
  // Asks for three checks: the version of the token's information, the token's signature with its
  // certificate chain, and the imprint against the digest computed above. Without the last one, a
  // genuine token made for another signature would pass.
  TS_VERIFY_CTX_set_flags(Ctx.get(), TS_VFY_VERSION | TS_VFY_SIGNATURE | TS_VFY_IMPRINT);
  // The context frees what it is given.
  TS_VERIFY_CTX_set_imprint(Ctx.get(), Imprint, static_cast<long>(Covered.size()));
  // The context releases the store when it goes, so it gets a reference of its own and the
  // caller's stays valid.
  X509_STORE_up_ref(AStore);
  TS_VERIFY_CTX_set_store(Ctx.get(), AStore);
  if (TS_RESP_verify_token(Ctx.get(), AToken) != 1) {
    char Reason[256] = {};
    ERR_error_string_n(ERR_peek_last_error(), Reason, sizeof Reason);
    ADetail =
        QStringLiteral("The timestamp does not verify (%1).").arg(QString::fromLatin1(Reason));
    return std::nullopt;
  }
  return TimeOf(TS_TST_INFO_get_time(Info.get()), ADetail);
}

// The older Authenticode form: a PKCS#9 countersignature, a SignerInfo whose
// messageDigest is the digest of the signature value and whose signingTime
// is the time vouched for.
std::optional<std::int64_t> VerifyCountersignature(PKCS7* AP7, PKCS7_SIGNER_INFO* ASigner,
                                                   PKCS7_SIGNER_INFO* ACounter, X509_STORE* AStore,
                                                   QString& ADetail) {
  const EVP_MD* Md = AllowedDigest(ACounter->digest_alg);
  if (Md == nullptr) {
    ADetail = "The timestamp uses a digest algorithm that is not accepted.";
    return std::nullopt;
  }
  // The countersignature brings no certificates itself; its signer is looked up among those of the
  // main signature. The result is borrowed from AP7.
  X509* Cert = SignerCertificate(ACounter, AP7->d.sign->cert);
  const QByteArray Covered = DigestOf(Md, ASigner->enc_digest->data,
                                      static_cast<std::size_t>(ASigner->enc_digest->length));
  // Two links are needed: the message digest ties the countersignature to this signature value,
  // and the signature over the attributes ties that digest and the signing time to the
  // certificate's key.
  if (Cert == nullptr || !HasMessageDigest(ACounter, Covered) ||
      !SignedAttributesVerify(ACounter, Cert, Md)) {
    ADetail = "The timestamp does not verify.";
    return std::nullopt;
  }
  const TX509StoreCtxPtr Ctx(X509_STORE_CTX_new());
  // The certificates from AP7 only help to build the chain; it must end at what AStore holds. The
  // purpose restricts the signer to certificates meant for time-stamping.
  if (!Ctx || X509_STORE_CTX_init(Ctx.get(), AStore, Cert, AP7->d.sign->cert) != 1 ||
      X509_STORE_CTX_set_purpose(Ctx.get(), X509_PURPOSE_TIMESTAMP_SIGN) != 1 ||
      X509_verify_cert(Ctx.get()) != 1) {
    ADetail = QStringLiteral("The time-stamp authority is not trusted (%1).")
                  .arg(QString::fromLatin1(
                      X509_verify_cert_error_string(X509_STORE_CTX_get_error(Ctx.get()))));
    return std::nullopt;
  }
  // Null also when the attribute occurs twice, so there is never a choice between two times.
  const ASN1_TYPE* SigningTime = SingleSignedAttribute(ACounter, NID_pkcs9_signingTime);
  if (SigningTime == nullptr ||
      (SigningTime->type != V_ASN1_UTCTIME && SigningTime->type != V_ASN1_GENERALIZEDTIME)) {
    ADetail = "The timestamp carries no time.";
    return std::nullopt;
  }
  // Both accepted types are the same string structure within the union, and the conversion goes by
  // the type stored in it, so this one member serves for either.
  return TimeOf(SigningTime->value.utctime, ADetail);
}

}  // namespace

// ADetail is meaningful only when the result is empty: after a success it may still hold the
// starting text or the reason an earlier attribute failed. If all fail, the last reason remains.
std::optional<std::int64_t> VerifyTimestamp(PKCS7* AP7, PKCS7_SIGNER_INFO* ASigner,
                                            X509_STORE* AStore, QString& ADetail) {
  ADetail = "The signature carries no timestamp.";
  const STACK_OF(X509_ATTRIBUTE)* Attributes = ASigner->unauth_attr;
  // Without unsigned attributes the count is not positive and the loop does not run.
  for (int I = 0; I < X509at_get_attr_count(Attributes); ++I) {
    X509_ATTRIBUTE* Attribute = X509at_get_attr(Attributes, I);
    const ASN1_OBJECT* Kind = X509_ATTRIBUTE_get0_object(Attribute);
    const bool Rfc3161 = IsOid(Kind, Rfc3161TimestampOid);
    if (!Rfc3161 && OBJ_obj2nid(Kind) != NID_pkcs9_countersignature) continue;
    const ASN1_TYPE* Value =
        X509_ATTRIBUTE_count(Attribute) == 1 ? X509_ATTRIBUTE_get0_type(Attribute, 0) : nullptr;
    if (Value == nullptr || Value->type != V_ASN1_SEQUENCE) {
      ADetail = "The timestamp attribute is damaged.";
      continue;
    }
    // A sequence value is kept with its tag and length, so it can be decoded directly. The d2i
    // calls advance Der, which is a local copy of the pointer.
    const unsigned char* Der = Value->value.sequence->data;
    const long Length = Value->value.sequence->length;
    std::optional<std::int64_t> Time;
    if (Rfc3161) {
      const TPkcs7Ptr Token(d2i_PKCS7(nullptr, &Der, Length));
      if (Token)
        Time = VerifyToken(Token.get(), ASigner, AStore, ADetail);
      else
        ADetail = "The timestamp cannot be read.";
    } else {
      const TSignerInfoPtr Counter(d2i_PKCS7_SIGNER_INFO(nullptr, &Der, Length));
      if (Counter)
        Time = VerifyCountersignature(AP7, ASigner, Counter.get(), AStore, ADetail);
      else
        ADetail = "The timestamp cannot be read.";
    }
    // The first timestamp that verifies decides; later ones are not looked at.
    if (Time) return Time;
  }
  return std::nullopt;
}
