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
  return Length > 0 && Length < static_cast<int>(Text.size()) &&
         std::strcmp(Text.data(), AOid) == 0;
}
