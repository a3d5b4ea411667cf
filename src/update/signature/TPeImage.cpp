/*
 * Locates the parts of a PE image that matter to its signature and extracts the signature bytes.
 * ReadPeImage walks from the MZ header through the PE and optional headers to the section table
 * and certificate table, checking each against the file size before relying on it.
 * ReadSignatureBlob then needs the table position that a prsOk result has filled in. Both go
 * through TReader, which turns an out-of-range offset into a failed read.
 */
#include "update/signature/TPeImage.h"

#include <algorithm>

namespace {

constexpr std::uint16_t PeMagic32 = 0x10b;
constexpr std::uint16_t PeMagic64 = 0x20b;
constexpr std::int64_t CoffHeaderSize = 20;
constexpr std::int64_t SectionHeaderSize = 40;
constexpr std::int64_t CertDirectoryIndex = 4;
constexpr std::uint16_t WinCertRevision2 = 0x0200;
constexpr std::uint16_t WinCertTypePkcsSignedData = 0x0002;
// Length (4 bytes), revision (2) and type (2), as ReadSignatureBlob reads them.
constexpr std::int64_t WinCertHeaderSize = 8;

// Little-endian reads that refuse to leave the buffer; all arithmetic in 64 bits.
class TReader {
 public:
  // Keeps a reference, so the array must outlive the reader.
  explicit TReader(const QByteArray& AData) : FData(AData) {}
  std::int64_t Size() const { return FData.size(); }
  bool Has(std::int64_t AOffset, std::int64_t ALength) const {
    // Subtracts instead of adding, so no sum can overflow: with 100 bytes, 4 bytes at offset 98
    // fail because only 2 remain.
    return AOffset >= 0 && ALength >= 0 && AOffset <= Size() && ALength <= Size() - AOffset;
  }
  // On failure AValue keeps its old value, as in U32; callers that ignore the result rely on their
  // zero initialisers.
  bool U16(std::int64_t AOffset, std::uint16_t& AValue) const {
    if (!Has(AOffset, 2)) return false;
    AValue = static_cast<std::uint16_t>(Byte(AOffset) | (Byte(AOffset + 1) << 8));
    return true;
  }
  bool U32(std::int64_t AOffset, std::uint32_t& AValue) const {
    if (!Has(AOffset, 4)) return false;
    AValue = Byte(AOffset) | (Byte(AOffset + 1) << 8) | (Byte(AOffset + 2) << 16) |
             (Byte(AOffset + 3) << 24);
    return true;
  }

 private:
  std::uint32_t Byte(std::int64_t AOffset) const {
    // Does no bounds check; U16 and U32 call Has first. Without the unsigned cast a byte of 0x80
    // could be sign-extended and spoil the combined value.
    return static_cast<unsigned char>(FData[static_cast<qsizetype>(AOffset)]);
  }
  const QByteArray& FData;
};

}  // namespace

TPeReadStatus ReadPeImage(const QByteArray& AData, TPeImage& AImage, QString& ADetail) {
  const TReader Reader(AData);
  AImage = TPeImage{};
  std::uint32_t PeOffset = 0;
  if (!Reader.Has(0, 64) || AData[0] != 'M' || AData[1] != 'Z' || !Reader.U32(0x3c, PeOffset)) {
    ADetail = "The file is not a Windows program (no MZ header).";
    return TPeReadStatus::prsNotPe;
  }
  // Widened so that sums such as Pe + 4 cannot wrap for an offset near the 32-bit limit.
  const std::int64_t Pe = PeOffset;
  std::uint32_t Signature = 0;
  if (!Reader.U32(Pe, Signature) || Signature != 0x00004550u ||
      !Reader.Has(Pe + 4, CoffHeaderSize)) {
    ADetail = "The file is not a Windows program (no PE header).";
    return TPeReadStatus::prsNotPe;
  }
  const std::int64_t Coff = Pe + 4;
  std::uint16_t SectionCount = 0, OptionalSize = 0, Magic = 0;
  // These two results can be ignored: the Has call above covered the entire COFF header.
  Reader.U16(Coff + 2, SectionCount);
  Reader.U16(Coff + 16, OptionalSize);
  const std::int64_t Optional = Coff + CoffHeaderSize;
  if (!Reader.Has(Optional, OptionalSize) || !Reader.U16(Optional, Magic) ||
      (Magic != PeMagic32 && Magic != PeMagic64)) {
    ADetail = "The file's optional header is missing or of an unknown kind.";
    return TPeReadStatus::prsNotPe;
  }
  AImage.Pe32Plus = Magic == PeMagic64;
  // Both layouts share the offsets up to CheckSum; the directories move by 16.
  const std::int64_t CountOffset = Optional + (AImage.Pe32Plus ? 108 : 92);
  const std::int64_t Directories = CountOffset + 4;
  const std::int64_t OptionalEnd = Optional + OptionalSize;
  std::uint32_t DirectoryCount = 0, SizeOfHeaders = 0;
  // May fail on a short header, but the length check that follows rejects that case.
  Reader.U32(Optional + 60, SizeOfHeaders);
  if (Directories > OptionalEnd || !Reader.U32(CountOffset, DirectoryCount)) {
    ADetail = "The file's optional header is too short.";
    return TPeReadStatus::prsNotPe;
  }
  // Only the directories that fit in the optional header count.
  const std::int64_t DirectoriesFit = (OptionalEnd - Directories) / 8;
  // A PE32+ optional header of 136 bytes has room for (136 - 112) / 8 = 3 directories, so entry 4
  // does not exist even if the count says 16.
  const std::int64_t UsableDirectories = std::min<std::int64_t>(DirectoryCount, DirectoriesFit);
  AImage.CheckSumOffset = Optional + 64;
  // With the PE header at 128 in a PE32+ file, the optional header starts at 152, CheckSum is at
  // 216, the directories at 264 and this entry at 296.
  AImage.CertDirEntryOffset = Directories + CertDirectoryIndex * 8;

  const std::int64_t Sections = OptionalEnd;
  const std::int64_t SectionsEnd = Sections + std::int64_t{SectionCount} * SectionHeaderSize;
  if (!Reader.Has(Sections, SectionsEnd - Sections) || SizeOfHeaders > Reader.Size()) {
    ADetail = "The file's section table lies outside the file.";
    return TPeReadStatus::prsNotPe;
  }

  std::uint32_t TableOffset = 0, TableSize = 0;
  if (UsableDirectories > CertDirectoryIndex) {
    Reader.U32(AImage.CertDirEntryOffset, TableOffset);
    Reader.U32(AImage.CertDirEntryOffset + 4, TableSize);
  } else {
    // No certificate entry: nothing to leave out of the digest and no signature.
    AImage.CertDirEntryOffset = 0;
  }
  // Raw section data must lie in the file and before any certificate table.
  const std::int64_t DataEnd = TableSize != 0 ? std::int64_t{TableOffset} : Reader.Size();
  for (std::int64_t I = 0; I < SectionCount; ++I) {
    std::uint32_t RawSize = 0, RawOffset = 0;
    Reader.U32(Sections + I * SectionHeaderSize + 16, RawSize);
    Reader.U32(Sections + I * SectionHeaderSize + 20, RawOffset);
    // With a table at 0x5000, a section at 0x4800 may hold 0x800 bytes but not 0x801. Sections
    // without raw data occupy no file bytes and are skipped.
    if (RawSize != 0 && std::int64_t{RawOffset} + RawSize > DataEnd) {
      ADetail = "A section of the file lies outside its signed part.";
      return TPeReadStatus::prsMalformed;
    }
  }
  // An entry with only one of its two fields zero is not unsigned; it goes on to the check below
  // and is malformed.
  if (AImage.CertDirEntryOffset == 0 || (TableOffset == 0 && TableSize == 0)) {
    ADetail = "The file carries no signature.";
    return TPeReadStatus::prsUnsigned;
  }
  // The table must follow the headers and end the file: anything after it
  // would be unsigned content that nobody checked.
  if (TableOffset < SectionsEnd || TableSize < WinCertHeaderSize ||
      std::int64_t{TableOffset} + TableSize != Reader.Size()) {
    ADetail = "The file's certificate table is damaged or not at the end of the file.";
    return TPeReadStatus::prsMalformed;
  }
  AImage.CertTableOffset = TableOffset;
  AImage.CertTableSize = TableSize;
  return TPeReadStatus::prsOk;
}

QByteArray ReadSignatureBlob(const QByteArray& AData, const TPeImage& AImage, QString& ADetail) {
  const TReader Reader(AData);
  std::uint32_t Length = 0;
  std::uint16_t Revision = 0, Type = 0;
  const std::int64_t Entry = AImage.CertTableOffset;
  if (!Reader.U32(Entry, Length) || !Reader.U16(Entry + 4, Revision) ||
      !Reader.U16(Entry + 6, Type) || Length <= WinCertHeaderSize ||
      Length > AImage.CertTableSize) {
    ADetail = "The file's certificate entry is damaged.";
    return {};
  }
  if (Revision != WinCertRevision2 || Type != WinCertTypePkcsSignedData) {
    ADetail = "The file's certificate entry is not an Authenticode signature.";
    return {};
  }
  // Length includes the header, so an entry of 1000 yields the 992 bytes behind it.
  return AData.mid(static_cast<qsizetype>(Entry + WinCertHeaderSize),
                   static_cast<qsizetype>(Length - WinCertHeaderSize));
}
