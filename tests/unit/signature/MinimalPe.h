#pragma once
#include <QByteArray>
#include <cstdint>

// A tiny PE image for the signature tests: DOS header, PE header, optional
// header (PE32 or PE32+) with 16 data directories, one .text section. It
// never runs; it only has to be a well-formed file to sign.
QByteArray MinimalPe(bool APe32Plus);

// Offsets in MinimalPe's layout.
constexpr std::int64_t PeOptionalHeaderOffset = 0x58;
constexpr std::int64_t PeCheckSumOffset = PeOptionalHeaderOffset + 64;
constexpr std::int64_t PeCertDirEntryOffset(bool APe32Plus) {
  return PeOptionalHeaderOffset + (APe32Plus ? 112 : 96) + 4 * 8;
}
constexpr std::int64_t PeSectionDataOffset = 0x200;

std::uint32_t ReadU32(const QByteArray& AData, std::int64_t AOffset);
void WriteU32(QByteArray& AData, std::int64_t AOffset, std::uint32_t AValue);
void WriteU16(QByteArray& AData, std::int64_t AOffset, std::uint16_t AValue);
