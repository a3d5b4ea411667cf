/*
 * Supplies the checks shared by signature and timestamp verification: which digests are accepted,
 * how signed attributes are read, and whether a signer's signature holds. Failures come back as
 * null, empty or false, so callers must test each result before using it. HasMessageDigest and
 * SignedAttributesVerify belong together: the first compares the digest named in the attributes,
 * the second shows that the signer signed those attributes.
 */
#include "update/signature/SignatureDigests.h"

#include <array>
#include <cstring>

#include "update/signature/OpenSslHandles.h"

const EVP_MD* AllowedDigest(const X509_ALGOR* AAlgorithm) {
  if (AAlgorithm == nullptr) return nullptr;
  const ASN1_OBJECT* Object = nullptr;
  X509_ALGOR_get0(&Object, nullptr, nullptr, AAlgorithm);
  switch (OBJ_obj2nid(Object)) {
    case NID_sha256:
      return EVP_sha256();
    case NID_sha384:
      return EVP_sha384();
    case NID_sha512:
      return EVP_sha512();
    // Older digests such as SHA-1 and MD5 end here, and callers treat null as a refusal.
    default:
      return nullptr;
  }
}

QByteArray DigestOf(const EVP_MD* AMd, const unsigned char* AData, std::size_t ALength) {
  unsigned char Out[EVP_MAX_MD_SIZE];
  unsigned int OutLength = 0;
  if (EVP_Digest(AData, ALength, Out, &OutLength, AMd, nullptr) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(Out), static_cast<qsizetype>(OutLength));
}

bool IsOid(const ASN1_OBJECT* AObject, const char* AOid) {
  if (AObject == nullptr) return false;
  std::array<char, 128> Text{};
  const int Length = OBJ_obj2txt(Text.data(), static_cast<int>(Text.size()), AObject, 1);
  // OBJ_obj2txt returns the length the full text needs, even when it had to cut it. A length of
  // 128 or more therefore means a truncated text, which must not be compared.
  return Length > 0 && Length < static_cast<int>(Text.size()) &&
         std::strcmp(Text.data(), AOid) == 0;
}

const ASN1_TYPE* SingleSignedAttribute(const PKCS7_SIGNER_INFO* ASigner, int ANid) {
  const STACK_OF(X509_ATTRIBUTE)* Attributes = ASigner->auth_attr;
  const int Index = X509at_get_attr_by_NID(Attributes, ANid, -1);
  // The second search starts after Index, so a repeated attribute counts as missing instead of the
  // first one being picked.
  if (Index < 0 || X509at_get_attr_by_NID(Attributes, ANid, Index) >= 0) return nullptr;
  X509_ATTRIBUTE* Attribute = X509at_get_attr(Attributes, Index);
  return X509_ATTRIBUTE_count(Attribute) == 1 ? X509_ATTRIBUTE_get0_type(Attribute, 0) : nullptr;
}

bool HasMessageDigest(const PKCS7_SIGNER_INFO* ASigner, const QByteArray& ADigest) {
  const ASN1_TYPE* Value = SingleSignedAttribute(ASigner, NID_pkcs9_messageDigest);
  // The empty test keeps a failed DigestOf from matching an empty attribute value.
  return Value != nullptr && Value->type == V_ASN1_OCTET_STRING && !ADigest.isEmpty() &&
         QByteArray(reinterpret_cast<const char*>(Value->value.octet_string->data),
                    Value->value.octet_string->length) == ADigest;
}

bool SignedAttributesVerify(PKCS7_SIGNER_INFO* ASigner, X509* ACert, const EVP_MD* AMd) {
  // The signature covers the DER of the attributes as a SET, not as the [0] field.
  unsigned char* Der = nullptr;
  const int DerLength = ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(ASigner->auth_attr), &Der,
                                      ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY));
  // Takes ownership at once, so the buffer is freed whatever the checks below decide; null is fine
  // if the encoding failed.
  const TOpenSslBytes DerOwner(Der);
  EVP_PKEY* Key = X509_get0_pubkey(ACert);
  const TEvpMdCtxPtr Ctx(EVP_MD_CTX_new());
  // The order matters: the conditions before EVP_DigestVerifyInit guard the pointers and the
  // length that the two calls use.
  return DerLength > 0 && Key != nullptr && Ctx && ASigner->enc_digest != nullptr &&
         EVP_DigestVerifyInit(Ctx.get(), nullptr, AMd, nullptr, Key) == 1 &&
         EVP_DigestVerify(Ctx.get(), ASigner->enc_digest->data,
                          static_cast<std::size_t>(ASigner->enc_digest->length), Der,
                          static_cast<std::size_t>(DerLength)) == 1;
}

// The certificate still belongs to ACerts and must not be freed by the caller; null when none
// matches both issuer and serial number.
X509* SignerCertificate(const PKCS7_SIGNER_INFO* ASigner, STACK_OF(X509) * ACerts) {
  if (ASigner->issuer_and_serial == nullptr) return nullptr;
  return X509_find_by_issuer_and_serial(ACerts, ASigner->issuer_and_serial->issuer,
                                        ASigner->issuer_and_serial->serial);
}
