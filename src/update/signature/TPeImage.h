#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

// The layout facts of a PE image that its Authenticode digest depends on.
// Every offset here has been checked against the image size.
struct TPeImage {
  std::int64_t CheckSumOffset = 0;      // the optional header's CheckSum field (4 bytes)
  std::int64_t CertDirEntryOffset = 0;  // data directory entry 4 (8 bytes)
  std::int64_t CertTableOffset = 0;     // file offset of the certificate table; 0: none
  std::int64_t CertTableSize = 0;
  bool Pe32Plus = false;
};

enum class TPeReadStatus { prsOk, prsNotPe, prsUnsigned, prsMalformed };

// Reads the headers of AImage. prsUnsigned still fills AImage's header offsets.
TPeReadStatus ReadPeImage(const QByteArray& AData, TPeImage& AImage, QString& ADetail);

// The first WIN_CERTIFICATE of the table when it is revision 0x0200 and holds
// PKCS#7 SignedData: its bCertificate bytes. Empty when it is not.
QByteArray ReadSignatureBlob(const QByteArray& AData, const TPeImage& AImage, QString& ADetail);

// The ranges the Authenticode image digest covers: the whole file up to the
// certificate table, less the CheckSum field and the certificate directory
// entry. Calls AFeed(offset, length) for each range in order.
template <typename TFeed>
void ForEachDigestRange(const TPeImage& AImage, std::int64_t AFileSize, TFeed AFeed) {
  const std::int64_t End = AImage.CertTableOffset > 0 ? AImage.CertTableOffset : AFileSize;
  AFeed(std::int64_t{0}, AImage.CheckSumOffset);
  const std::int64_t AfterSum = AImage.CheckSumOffset + 4;
  AFeed(AfterSum, AImage.CertDirEntryOffset - AfterSum);
  const std::int64_t AfterEntry = AImage.CertDirEntryOffset + 8;
  AFeed(AfterEntry, End - AfterEntry);
}
