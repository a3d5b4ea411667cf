#include "update/signature/AuthenticodeTimestamp.h"

#include <openssl/err.h>

#include <cstring>
#include <ctime>

#include "update/signature/OpenSslHandles.h"
#include "update/signature/SignatureDigests.h"

namespace {

constexpr const char* Rfc3161TimestampOid = "1.3.6.1.4.1.311.3.3.1";

std::optional<std::int64_t> VerifyToken(PKCS7* AToken, PKCS7_SIGNER_INFO* ASigner,
                                        X509_STORE* AStore, QString& ADetail) {
  if (!PKCS7_type_is_signed(AToken)) {
    ADetail = "The timestamp is not signed data.";
    return std::nullopt;
  }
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
  TS_VERIFY_CTX_set_flags(Ctx.get(), TS_VFY_VERSION | TS_VFY_SIGNATURE | TS_VFY_IMPRINT);
  // The context frees what it is given.
  TS_VERIFY_CTX_set_imprint(Ctx.get(), Imprint, static_cast<long>(Covered.size()));
  X509_STORE_up_ref(AStore);
  TS_VERIFY_CTX_set_store(Ctx.get(), AStore);
  if (TS_RESP_verify_token(Ctx.get(), AToken) != 1) {
    char Reason[256] = {};
    ERR_error_string_n(ERR_peek_last_error(), Reason, sizeof Reason);
    ADetail =
        QStringLiteral("The timestamp does not verify (%1).").arg(QString::fromLatin1(Reason));
    return std::nullopt;
  }
  std::tm Tm{};
  if (ASN1_TIME_to_tm(TS_TST_INFO_get_time(Info.get()), &Tm) != 1) {
    ADetail = "The timestamp's time cannot be read.";
    return std::nullopt;
  }
  return static_cast<std::int64_t>(timegm(&Tm));
}

}  // namespace

std::optional<std::int64_t> VerifyRfc3161Timestamp(PKCS7_SIGNER_INFO* ASigner, X509_STORE* AStore,
                                                   QString& ADetail) {
  ADetail = "The signature carries no timestamp.";
  const STACK_OF(X509_ATTRIBUTE)* Attributes = ASigner->unauth_attr;
  for (int I = 0; I < X509at_get_attr_count(Attributes); ++I) {
    X509_ATTRIBUTE* Attribute = X509at_get_attr(Attributes, I);
    if (!IsOid(X509_ATTRIBUTE_get0_object(Attribute), Rfc3161TimestampOid)) continue;
    const ASN1_TYPE* Value =
        X509_ATTRIBUTE_count(Attribute) == 1 ? X509_ATTRIBUTE_get0_type(Attribute, 0) : nullptr;
    if (Value == nullptr || Value->type != V_ASN1_SEQUENCE) {
      ADetail = "The timestamp attribute is damaged.";
      continue;
    }
    const unsigned char* Der = Value->value.sequence->data;
    const TPkcs7Ptr Token(d2i_PKCS7(nullptr, &Der, Value->value.sequence->length));
    if (!Token) {
      ADetail = "The timestamp cannot be read.";
      continue;
    }
    if (const auto Time = VerifyToken(Token.get(), ASigner, AStore, ADetail)) return Time;
  }
  return std::nullopt;
}
